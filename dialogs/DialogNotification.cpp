/*
 * Picks the centred layout for the shared message dialog and a "Warning" caption that SetCaption
 * can replace.
 */
#include "dialogs/DialogNotification.h"

#include "ui/AreaCaptionBar.h"

CDialogNotification::CDialogNotification(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogNotification", 400, 200, "OK", true, TLayout::Centred}) {
  m_caption->SetLabel("Warning", true, true);
}

void CDialogNotification::SetCaption(const std::string& text, bool translate) {
  m_caption->SetLabel(text, translate, false);
}
