/*
 * Picks the corner layout and an upper-cased caption for the shared message dialog, whose base
 * does the rest.
 */
#include "dialogs/DialogMessage.h"

#include "ui/AreaCaptionBar.h"

CDialogMessage::CDialogMessage(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogMessage", 650, 200, "Ok", false, TLayout::Corner}) {}

void CDialogMessage::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }
