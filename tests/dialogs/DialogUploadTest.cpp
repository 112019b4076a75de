#include "dialogs/DialogUpload.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/support/EnginePump.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;

namespace {

class DialogUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    pump.LayEmpty("Personalities");
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
  }
  CDialogUpload* Open() {
    dialog = window.Open(new CDialogUpload(&window.Owner(), &pump.Proxy()));
    return dialog;
  }
  CAreaLabel* Counter() const { return Child<CAreaLabel>(*dialog, 1); }
  CAreaLabel* UserLine() const { return Child<CAreaLabel>(*dialog, 2); }
  CAreaButtonSoft* Button(unsigned int nth) const { return Child<CAreaButtonSoft>(*dialog, nth); }
  CAreaButtonSoft* Send() const { return Button(0); }
  void Type(const std::string& text) {
    for (char c : text) {
      window.KeyDown(c);
      window.KeyUp(c);
    }
  }
  void ClickOn(const CArea2& button) {
    const CPoint at(dialog->GetLeft() + button.GetLeft() + 5, dialog->GetTop() + button.GetTop() + 5);
    window.Window().Press(at);
    window.Window().Release(at);
  }
  TModalResult CloseResult() {
    window.Window().Tick();
    return window.Owner().closed.empty() ? MODAL_RESULT_OPEN : window.Owner().closed.back().second;
  }

  support::EnginePump pump;
  DialogWindow window;
  CDialogUpload* dialog = nullptr;
};

TEST_F(DialogUploadTest, LaysOutItsPartsAndSaysWhoSendsWhere) {
  Open();
  EXPECT_EQ(window.Window().Dump(),
            "CArea2 0,0 1024x768\n"
            "  popup CDialogUpload 212,259 600x250\n"
            "    CAreaCaptionBar 0,0 50x250\n"
            "    CAreaLabel 54,8 542x68\n"
            "    CAreaLabel 496,130 100x15\n"
            "    CAreaLabel 54,124 334x15\n"
            "    CAreaEditField 54,80 498x40\n"
            "    CAreaButtonSoft 392,200 100x46\n"
            "    CAreaButtonSoft 496,200 100x46\n"
            "    CAreaButtonSoft 556,80 40x40\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "CHANGE NOTES");
  EXPECT_EQ(Child<CAreaLabel>(*dialog, 0)->GetLabel(),
            "You are about to upload the personality file to the server of Orlamo Handelwerks. Please describe "
            "your changes.");
  EXPECT_EQ(Child<CAreaLabel>(*dialog, 0)->GetAlignment(), ALIGNMENT_LEFT);
  EXPECT_EQ(Counter()->GetAlignment(), ALIGNMENT_RIGHT);
  EXPECT_EQ(UserLine()->GetLabel(), "Username: Anonymous");
  EXPECT_EQ(Button(0)->GetLabel() + Button(1)->GetLabel() + Button(2)->GetLabel(), "SendCancelX");
  EXPECT_TRUE(dialog->HasFocus(Child<CAreaEditField>(*dialog))) << "typing goes to the notes";
}

// The instruction is longer than one line of the dialog: it is drawn whole, on two lines, none of
// them running past the notice's right edge.
TEST_F(DialogUploadTest, TheInstructionIsDrawnWholeOnAsManyLinesAsItNeeds) {
  Open();
  window.Window().PaintAll();
  const CAreaLabel& notice = *Child<CAreaLabel>(*dialog, 0);
  const CPoint at(dialog->GetLeft() + notice.GetLeft(), dialog->GetTop() + notice.GetTop());
  const CColour8 brush = dialog->GetColourBrush();
  const auto ink = [&](int x, int y) {
    const CColour8 pixel = window.Window().Pixel(at.GetX() + x, at.GetY() + y);
    return pixel.GetRed() > brush.GetRed() + 60;
  };
  int bands = 0, rightmost = -1;
  bool in_band = false;
  for (int y = 0; y < static_cast<int>(notice.GetHeight()); ++y) {
    bool row = false;
    for (int x = 0; x < static_cast<int>(notice.GetWidth()); ++x)
      if (ink(x, y)) {
        row = true;
        rightmost = std::max(rightmost, x);
      }
    if (row && !in_band) ++bands;
    in_band = row;
  }
  EXPECT_EQ(bands, 2) << "two lines of text";
  EXPECT_LT(rightmost, static_cast<int>(notice.GetWidth()) - 4) << "no line runs to the edge";
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(64, 64, 64, 255));
}

TEST_F(DialogUploadTest, NamesTheUserFromTheOptions) {
  pump.Proxy().GetOptions()->SetUserName("Ann");
  ASSERT_TRUE(pump.Settle());
  Open();
  EXPECT_EQ(UserLine()->GetLabel(), "Username: Ann");
}

// The counter and Send follow every change of the notes: typing, the clear button, a held
// Backspace and Set.
TEST_F(DialogUploadTest, SendNeedsFiveToAHundredBytesOfNotes) {
  Open();
  EXPECT_EQ(Counter()->GetLabel(), "0/100");
  EXPECT_FALSE(Send()->GetEnabled());
  const struct Case {
    std::string typed;
    const char* counter;
    bool send;
  } cases[] = {
      {"abcd", "4/100", false},
      {"e", "5/100", true},
      {std::string(95, 'x'), "100/100", true},
      {"y", "101/100", false},  // typing itself is not limited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    Type(c.typed);
    EXPECT_EQ(Counter()->GetLabel(), c.counter);
    EXPECT_EQ(Send()->GetEnabled(), c.send);
  }
  EXPECT_EQ(dialog->Get().size(), 101u);

  ClickOn(*Button(2));
  EXPECT_EQ(dialog->Get(), "");
  EXPECT_EQ(Counter()->GetLabel(), "0/100");
  EXPECT_FALSE(Send()->GetEnabled());

  dialog->Set("seven c");
  EXPECT_EQ(Counter()->GetLabel(), "7/100");
  EXPECT_TRUE(Send()->GetEnabled());
  window.KeyDown(SDLK_BACKSPACE);
  window.Window().Tick(30);  // held for more than a second
  EXPECT_EQ(dialog->Get(), "");
  EXPECT_EQ(Counter()->GetLabel(), "0/100");
  EXPECT_FALSE(Send()->GetEnabled());
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN);
}

TEST_F(DialogUploadTest, ReturnSendsOnlyWhenSendIsEnabledAndEscapeCancels) {
  Open();
  Type("four");
  EXPECT_TRUE(window.KeyDown(SDLK_RETURN));
  EXPECT_TRUE(window.KeyUp(SDLK_RETURN));
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN) << "Send is disabled";
  Type("5");
  EXPECT_TRUE(window.KeyDown(SDLK_RETURN));
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN) << "acts on release";
  EXPECT_TRUE(window.KeyUp(SDLK_RETURN));
  EXPECT_EQ(dialog->Get(), "four5") << "as the owner reads the notes in its OnClose";
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OK);

  Open();
  EXPECT_TRUE(window.KeyDown(SDLK_ESCAPE));
  EXPECT_TRUE(window.KeyUp(SDLK_ESCAPE));
  EXPECT_EQ(CloseResult(), MODAL_RESULT_CANCEL);
}

// The model the notes are for is followed until it is released (an undo reaching through the dialog
// can take it away): the dialog then holds it no more and keeps the label it had last.
TEST_F(DialogUploadTest, FollowsItsModelUntilItIsReleasedAndKeepsItsLastLabel) {
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  manager.Add();
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(manager.GetCountUser(), 1u);
  CPrxPersManufacturer* manufacturer = manager.GetItemUser(0u);
  manufacturer->Add("Ann");
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(manufacturer->GetCount(), 1u);
  CPrxPersModel* model = manufacturer->GetItem(0u);
  Open()->SetModel(model);
  EXPECT_EQ(dialog->GetModel(), model);
  EXPECT_EQ(dialog->GetModelLabel(), model->GetLabel());

  model->SetLabel("Renamed");
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(dialog->GetModel(), model);
  manufacturer->Remove({model});
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(manufacturer->GetCount(), 0u);
  EXPECT_EQ(dialog->GetModel(), nullptr);
  EXPECT_EQ(dialog->GetModelLabel(), "Renamed");
}

// The upload's address may carry a login: with one set for the engine, nothing of it is shown.
class DialogUploadAddressTest : public DialogUploadTest {
 protected:
  void SetUp() override {
    setenv("BRAKFELD_UPLOAD_URL", "ftp://sender:s3cret@127.0.0.1:2121/", 1);
    DialogUploadTest::SetUp();
  }
  void TearDown() override { unsetenv("BRAKFELD_UPLOAD_URL"); }
};

TEST_F(DialogUploadAddressTest, ShowsNeitherTheServersAddressNorALogin) {
  pump.Proxy().GetOptions()->SetUserName("Ann");
  ASSERT_TRUE(pump.Settle());
  Open();
  std::string texts = Child<CAreaCaptionBar>(*dialog)->GetLabel();
  for (unsigned int i = 0; i < 3; ++i) texts += Child<CAreaLabel>(*dialog, i)->GetLabel() + "\n";
  for (unsigned int i = 0; i < 3; ++i) texts += Button(i)->GetLabel() + "\n";
  texts += dialog->Get();
  EXPECT_NE(texts.find("Username: Ann"), std::string::npos);
  for (const char* secret : {"ftp", "127.0.0.1", "sender", "s3cret"}) EXPECT_EQ(texts.find(secret), std::string::npos);
}

}  // namespace
