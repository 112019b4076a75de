#pragma once
// What the widget tests share: a headless window over the shipped fonts and glyph pages, the
// toolkit's test services (the sounds played are heard there), and owners whose report functions
// log their calls in order (and may then do what a real owner does, such as deleting the widget).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "tests/support/TestToolkit.h"
#include "tests/ui/AreaProbe.h"
#include "ui/GlyphManager.h"

namespace widget_test {

using area_test::c_blue;
using area_test::c_green;
using area_test::c_red;
using area_test::Rect;
const CColour8 c_black(0, 0, 0, 255);
const CColour8 c_white(255, 255, 255, 255);

// Whether every lead byte is followed by as many continuation bytes as it announces.
inline bool ValidUtf8(const std::string& text) {
  int pending = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (pending > 0) {
      if ((byte & 0xC0) != 0x80) return false;
      --pending;
      continue;
    }
    pending = byte < 0x80 ? 0 : (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : -1;
    if (pending < 0) return false;
  }
  return pending == 0;
}

class CallLog {
 public:
  // A callback for a widget's SetOn... whose calls are logged under the name; `then` runs after
  // the entry is logged.
  std::function<void(CArea2*)> Report(const std::string& name, std::function<void(CArea2*)> then = {}) {
    return [this, name, then = std::move(then)](CArea2* widget) {
      calls.push_back(name);
      if (then) then(widget);
    };
  }
  std::vector<std::string> calls;
};

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    static const bool loaded = [] {
      CGlyphManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "glyphs");
      return true;
    }();
    (void)loaded;
  }

  // A colour's pixels in the window rectangle of an area.
  unsigned int CountIn(const CArea2& area, const CColour8& colour) const {
    return window.Count(colour, Rect(area.GetLeft(), area.GetTop(), static_cast<int>(area.GetWidth()),
                                     static_cast<int>(area.GetHeight())));
  }

  support::PaintHarness window{400, 300};
  support::TestToolkit toolkit;
  CallLog log;
};

}  // namespace widget_test
