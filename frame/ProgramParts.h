#pragma once
// The program's own parts for the frame: the main screen as the root area and the clipboard of the
// proxy root. Header-only, so that the frame library itself links without screens or clipboard.
#include "clipboard/PrxClipboard.h"
#include "frame/App2.h"
#include "screens/AreaMain.h"

inline TApp2Parts ProgramParts() {
  TApp2Parts parts;
  parts.make_root = [](unsigned width, unsigned height, CProxyBuilder* proxy) -> CArea2* {
    return new CAreaMain(nullptr, width, height, proxy);
  };
  parts.clipboard = CPrxClipboard::Link();
  return parts;
}
