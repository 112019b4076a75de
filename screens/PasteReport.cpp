#include "screens/PasteReport.h"

#include <string>

#include "dialogs/DialogMessage.h"
#include "ui/Area.h"

void ReportRangesLeftOut(CArea2* owner, const std::vector<TRangeType>& left_out) {
  if (!owner || left_out.empty()) return;
  std::string types;
  for (TRangeType type : left_out) types += (types.empty() ? "" : ", ") + range_type::Name(type);
  auto* dialog = new CDialogMessage(owner);
  dialog->SetLabel("Paste", true);
  dialog->SetMessage1("Not pasted: " + types, false);
  dialog->SetMessage2("A part holds one range of each such type", false);
  dialog->SetEnableCancel(false);
  owner->AddPopup(dialog, false);
}
