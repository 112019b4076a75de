#include "dialogs/DialogUnsigned.h"

#include <vector>

#include "tests/dialogs/DialogFixture.h"
#include "ui/AreaUpDownDual.h"

using namespace dialogs_test;

namespace {

class DialogUnsignedTest : public DialogTest {
 protected:
  CDialogUnsigned* m_dialog = Open<CDialogUnsigned>();
};

TEST_F(DialogUnsignedTest, TypedDigitsBuildNumbersOfUpToThreeDigitsCutToTheMaximum) {
  struct Case {
    const char* why;
    unsigned int minimum, maximum;
    const char* keys;
    std::vector<unsigned int> values;  // after each key
  };
  const Case cases[] = {
      {"the fourth digit starts anew", 1, 512, "1234", {1, 12, 123, 4}},
      {"cut to the maximum", 1, 32, "45", {4, 32}},
      {"0 alone reads as the minimum", 1, 512, "0", {1}},
      {"built on the stored value, not the minimum", 1, 512, "05", {1, 5}},
      {"the maximum then a new number", 1, 32, "9995", {9, 32, 32, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    m_dialog = Open<CDialogUnsigned>();
    m_dialog->SetMin(c.minimum);
    m_dialog->SetMax(c.maximum);
    std::vector<unsigned int> values;
    for (const char* key = c.keys; *key; ++key) {
      EXPECT_TRUE(Down(*key));
      Up(*key);
      values.push_back(m_dialog->GetValue());
    }
    EXPECT_EQ(values, c.values);
  }
}

TEST_F(DialogUnsignedTest, ValuesAreCutToTheMaximumWhenTheyAreSet) {
  m_dialog->SetValue(100);
  EXPECT_EQ(m_dialog->GetValue(), 32u) << "the maximum at construction";
  m_dialog->SetMax(512);
  EXPECT_EQ(m_dialog->GetValue(), 32u);
  m_dialog->SetValue(100);
  EXPECT_EQ(m_dialog->GetValue(), 100u);
  m_dialog->SetMax(50);
  EXPECT_EQ(m_dialog->GetValue(), 50u);
  m_dialog->SetMin(60);
  EXPECT_EQ(m_dialog->GetValue(), 60u) << "raising the minimum above the value raises it";
  m_dialog->SetMax(512);
  m_dialog->SetValue(10);
  EXPECT_EQ(m_dialog->GetValue(), 60u) << "a value below the minimum reads as the minimum";
}

TEST_F(DialogUnsignedTest, ArrowsStepAndReturnAndEscapeClose) {
  m_dialog->SetMax(512);
  m_dialog->SetValue(10);
  Key(SDLK_UP);
  Key(SDLK_UP);
  Key(SDLK_DOWN);
  EXPECT_EQ(m_dialog->GetValue(), 11u);
  EXPECT_FALSE(Down(SDLK_a)) << "other keys are left to the owner";
  Type("0");
  Down(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  Up(SDLK_RETURN);
  EXPECT_EQ(m_dialog->GetValue(), 1u) << "0 alone gives the minimum";
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  EXPECT_EQ(LastClosed(), m_dialog);

  Open<CDialogUnsigned>();
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
}

TEST_F(DialogUnsignedTest, LayoutAndCaption) {
  EXPECT_EQ(m_dialog->GetRectRelative(), CRect(400, 250));
  EXPECT_EQ(Child<CAreaCaptionBar>(*m_dialog)->GetLabel(), "SET VALUE");
  m_dialog->SetLabel("Set Channel", true);
  EXPECT_EQ(Child<CAreaCaptionBar>(*m_dialog)->GetLabel(), "SET CHANNEL");
  EXPECT_EQ(Geometry(*Child<CAreaCaptionBar>(*m_dialog)), "0,0 50x250");
  EXPECT_EQ(Geometry(Button(*m_dialog, "Cancel")), "299,203 100x46");
  EXPECT_EQ(Geometry(Button(*m_dialog, "Ok")), "299,153 100x46");
  EXPECT_EQ(Geometry(*Child<CAreaUpDownDual>(*m_dialog)), "54,1 241x248");
}

}  // namespace
