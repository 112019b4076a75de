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
#include "tests/support/Utf8Check.h"
#include "tests/ui/AreaProbe.h"
#include "ui/GlyphManager.h"

namespace widget_test {

using area_test::c_blue;
using area_test::c_green;
using area_test::c_red;
using area_test::Rect;
const CColour8 c_black(0, 0, 0, 255);
const CColour8 c_white(255, 255, 255, 255);

using support::ValidUtf8;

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
