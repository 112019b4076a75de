#include "ui/Callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/Area.h"

namespace {

TEST(CallbackTest, AnEmptyCallbackCallsNothingAndYieldsTheDefaultResult) {
  CCallbackOf<int, int> doubled;
  EXPECT_FALSE(doubled.IsSet());
  EXPECT_EQ(doubled.Call(nullptr, 21), 0);
  doubled.Set([](CArea2*, int value) { return 2 * value; });
  ASSERT_TRUE(doubled.IsSet());
  EXPECT_EQ(doubled.Call(nullptr, 21), 42);
  // Setting an empty function switches the report off again.
  doubled.Set(nullptr);
  EXPECT_FALSE(doubled.IsSet());
  EXPECT_EQ(doubled.Call(nullptr, 21), 0);
}

TEST(CallbackTest, ReferenceArgumentsReachTheOwnerAndTheWidgetIsPassedFirst) {
  CCallbackOf<void, unsigned int, std::string&> caption;
  CArea2* seen = nullptr;
  caption.Set([&seen](CArea2* widget, unsigned int column, std::string& text) {
    seen = widget;
    text = "Column " + std::to_string(column);
  });
  auto* widget = reinterpret_cast<CArea2*>(0x10);
  std::string text;
  caption.Call(widget, 3, text);
  EXPECT_EQ(text, "Column 3");
  EXPECT_EQ(seen, widget);
}

// A widget holding its callback, deleted by its owner from inside the report: what the function
// captured must still be there after the deletion (run under AddressSanitizer this shows the call
// does not run on the deleted widget's copy).
TEST(CallbackTest, TheOwnerMayDeleteTheWidgetAndStillUseWhatItsFunctionCaptured) {
  struct Widget {
    CCallback on_change;
  };
  std::unique_ptr<Widget> widget = std::make_unique<Widget>();
  std::string after;
  // A capture too large for the function's inline storage, so it lives on the heap with the widget.
  const std::string label(64, 'x');
  widget->on_change.Set([&widget, &after, label](CArea2*) {
    widget.reset();
    after = label;
  });
  widget->on_change.Call(nullptr);
  EXPECT_EQ(widget, nullptr);
  EXPECT_EQ(after, std::string(64, 'x'));
}

}  // namespace
