/*
 * Gives derived dialogs their closing behaviour: clicks arrive at OnChange through the callback
 * NewButton sets, while keys work on the same two button pointers, which stay null until the
 * derived dialog fills them.
 */
#include "dialogs/DialogBase.h"

#include "dialogs/DialogKeys.h"
#include "ui/AreaButtonSoft.h"

CDialogBase::CDialogBase(CArea2* parent, const char* class_name, unsigned int width, unsigned int height)
    : CArea2(parent, false, width, height) {
  SetClassName(class_name);
}

CDialogBase::~CDialogBase() = default;

CAreaButtonSoft* CDialogBase::NewButton(const char* label, bool copy_background) {
  auto* button = new CAreaButtonSoft(this, copy_background);
  button->SetLabel(label, true);
  button->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  return button;
}

void CDialogBase::OnChange(CArea2* sender) {
  // Without this a null sender would equal an m_ok the dialog never made, and close it with OK.
  if (!sender) return;
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

bool CDialogBase::PressButtonForKey(int key, bool down) {
  return dialogkeys::PressButtonForKey(key, down, m_ok, m_cancel);
}

void CDialogBase::OnKeyDown(int key, bool& handled) {
  if (PressButtonForKey(key, true)) handled = true;
}

void CDialogBase::OnKeyUp(int key, bool& handled) {
  if (PressButtonForKey(key, false)) handled = true;
}
