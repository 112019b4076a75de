#pragma once
// Widgets as the dialogs build them, each made with the dialog as parent and not yet added.
#include <vector>

#include "ui/Callback.h"

class CArea2;
class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaLabel;
class CAreaUpDownTriple;

namespace dialogparts {

// A soft button (100 x 40) with the label, translated when asked, reporting clicks to the owner.
CAreaButtonSoft* NewButton(CArea2* dialog, const char* label, bool translate, CCallback::TFunction click);
// The caption bar down the left edge, its caption translated, upper-cased and kept whole.
CAreaCaptionBar* NewCaption(CArea2* dialog, const char* caption);

// The number dialogs' parts: a three-digit up/down control within the limits at the value,
// reporting its steps to the owner; a white centred title over it, translated and upper-cased.
CAreaUpDownTriple* NewUpDown(CArea2* dialog, unsigned int minimum, unsigned int maximum, unsigned int value,
                             CCallback::TFunction change);
CAreaLabel* NewTitle(CArea2* dialog, const char* title);
// The up/down that has the dialog's focus white, the others grey.
void Recolour(const CArea2& dialog, const std::vector<CAreaUpDownTriple*>& up_downs);

}  // namespace dialogparts
