/*
 * Stacks a progress bar and an optional Cancel button beside a caption; the owner drives it
 * through SetProgress and Close, which pass straight on to the bar and to the modal result.
 */
#include "dialogs/DialogProgress.h"

#include <algorithm>

#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaProgressBar.h"

CDialogProgress::CDialogProgress(CArea2* parent, const std::string& caption, bool with_cancel)
    : CDialogBase(parent, "CDialogProgress", c_width, c_height) {
  // Before the children, which copy it; the pen stays the parent's.
  SetColourBrush(dialoglayout::c_colour_brush);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  m_caption->SetLabel(caption, true, true);
  AddArea(m_caption);
  m_bar = new CAreaProgressBar(this);
  AddArea(m_bar);
  if (with_cancel) {
    m_cancel = NewButton("Cancel");
    AddArea(m_cancel);
  }
}

CDialogProgress::~CDialogProgress() = default;

void CDialogProgress::SetProgress(float position) { m_bar->SetPosition(position); }

void CDialogProgress::Close() { SetModalResult(MODAL_RESULT_OK); }

void CDialogProgress::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  m_bar->SetTopLeft(CPoint(left, 0));
  // Leaves 4 pixels free on the right: 400 wide with the bar starting at 50 gives 346. The floor
  // of 0 keeps a negative width from turning into a huge unsigned one.
  m_bar->SetWidth(static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0)));
  dialoglayout::PlaceButtons(*this, {m_cancel}, 0);
}
