// The range and the multiple-slot dialogs share their keys; Right on the last control is where
// they part.
#include <functional>

#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogRange.h"
#include "tests/dialogs/DialogFixture.h"
#include "ui/AreaUpDownTriple.h"

using namespace dialogs_test;

namespace {

class DialogUpDownsTest : public DialogTest {
 protected:
  int Focused(const CArea2& dialog, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i)
      if (dialog.HasFocus(Child<CAreaUpDownTriple>(dialog, i))) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(DialogUpDownsTest, RightOnTheLastControlGoesRoundOnlyInTheMultipleSlotDialog) {
  struct Case {
    const char* dialog;
    std::function<CArea2*()> open;
    unsigned int controls;
    bool handled;
    int focused_after;
  };
  const Case cases[] = {
      {"range", [this] { return static_cast<CArea2*>(Open<CDialogRange>()); }, 2, false, 1},
      {"multiple slots", [this] { return static_cast<CArea2*>(Open<CDialogMultiSlot>()); }, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    CArea2* dialog = c.open();
    for (unsigned int i = 1; i < c.controls; ++i) Key(SDLK_TAB);
    ASSERT_EQ(Focused(*dialog, c.controls), static_cast<int>(c.controls) - 1);
    EXPECT_EQ(Down(SDLK_RIGHT), c.handled);
    Up(SDLK_RIGHT);
    EXPECT_EQ(Focused(*dialog, c.controls), c.focused_after);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  }
}

}  // namespace
