#pragma once
// The message a series of slots or ranges leaves over its screen when it stopped short of what was
// asked: its lines joined by " | " (empty when no message is open); the message is then closed.
#include <SDL_keycode.h>

#include <string>

#include "tests/support/ScreenHarness.h"
#include "ui/AreaLabel.h"

namespace screens_test {

inline std::string TakeSeriesMessage(support::ScreenHarness& screens) {
  if (screens.PopupClass() != "CDialogMessage") return "";
  const CArea2& dialog = *screens.Popup();
  std::string lines;
  for (unsigned int i = 0; i < dialog.GetCountArea(); ++i) {
    const auto* line = dynamic_cast<const CAreaLabel*>(dialog.GetItemArea(i));
    if (!line || line->GetLabel().empty()) continue;
    lines += (lines.empty() ? "" : " | ") + line->GetLabel();
  }
  screens.Key(SDLK_RETURN);
  screens.Tick();
  return lines;
}

}  // namespace screens_test
