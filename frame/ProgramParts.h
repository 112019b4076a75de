#pragma once
// The program's own parts for the frame: the main screen as the root area, the clipboard of the
// proxy root and the message box. Header-only, so that the frame library itself links without
// screens, dialogs or clipboard.
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/Phrases.h"
#include "frame/App2.h"
#include "screens/AreaMain.h"

inline TApp2Parts ProgramParts() {
  TApp2Parts parts;
  parts.make_root = [](unsigned width, unsigned height, CProxyBuilder* proxy) -> CArea2* {
    return new CAreaMain(nullptr, width, height, proxy);
  };
  parts.clipboard = CPrxClipboard::Link();
  // In the language chosen, composed again at each change of it; paths and the system's words
  // shown as they are, as a failed save's are.
  parts.show_message = [](CArea2* root, const std::string& caption, const std::string& line1,
                          const std::string& line2) {
    auto* dialog = new CDialogMessage(root);
    dialog->SetLabel(caption, true);
    dialog->ComposeMessage1([line1] { return phrases::Reason(line1); });
    dialog->ComposeMessage2([line2] { return phrases::Reason(line2); });
    dialog->SetColourPen(CColour8(192, 192, 192, 255));
    dialog->SetEnableCancel(false);
    root->AddPopup(dialog, false);
  };
  return parts;
}
