// The message and the notification: layout, keys, buttons and the link on line 2.
#include "dialogs/DialogMessage.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/App.h"
#include "dialogs/DialogMessageBase.h"
#include "dialogs/DialogNotification.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/support/AppServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestToolkit.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;
using dialogs_test::Geometry;

namespace {

// Children are counted by type in the order the dialog holds them: Ok is the first soft button and
// Cancel the second, also while Cancel is hidden.
CAreaButtonSoft* Ok(const CArea2& dialog) { return Child<CAreaButtonSoft>(dialog, 0); }
CAreaButtonSoft* Cancel(const CArea2& dialog) { return Child<CAreaButtonSoft>(dialog, 1); }
CAreaLabel* Line(const CArea2& dialog, unsigned int nth) { return Child<CAreaLabel>(dialog, nth); }

TEST(DialogMessage, OkSitsInTheCornerUnlessCancelIsEnabled) {
  struct Case {
    bool cancel;
    bool after_open;  // enabled once the dialog is shown, which lays it out again
    CPoint ok;
  };
  // The corner place is 650 - 100 = 550 and 200 - 40 = 160. With Cancel enabled it takes that
  // corner and Ok moves left by a button and a gap: 550 - 4 - 100 = 446.
  for (const Case& c : {Case{false, false, CPoint(550, 160)}, Case{true, false, CPoint(446, 160)},
                        Case{true, true, CPoint(446, 160)}}) {
    SCOPED_TRACE(testing::Message() << "cancel " << c.cancel << " after open " << c.after_open);
    DialogWindow window;
    auto* dialog = new CDialogMessage(&window.Owner());
    if (!c.after_open) dialog->SetEnableCancel(c.cancel);
    window.Open(dialog);
    if (c.after_open) dialog->SetEnableCancel(c.cancel);
    EXPECT_EQ(dialog->GetWidth(), 650u);
    EXPECT_EQ(dialog->GetHeight(), 200u);
    EXPECT_EQ(Ok(*dialog)->GetTopLeft(), c.ok);
    EXPECT_EQ(Cancel(*dialog)->GetVisible(), c.cancel);
    if (c.cancel) {
      EXPECT_EQ(Cancel(*dialog)->GetTopLeft(), CPoint(550, 160));
    }
    // The lines run from 104 to 646, four pixels short of the right edge, and stay where they are
    // whether or not Cancel shows.
    EXPECT_EQ(Geometry(*Line(*dialog, 0)), "104,66 542x15");
    EXPECT_EQ(Geometry(*Line(*dialog, 1)), "104,88 542x15");
    EXPECT_EQ(Geometry(*Child<CAreaCaptionBar>(*dialog)), "0,0 50x200");
  }
}

TEST(DialogMessage, CaptionIsUpperCaseAndLinesKeepTheirCase) {
  DialogWindow window;
  auto* dialog = new CDialogMessage(&window.Owner());
  dialog->SetLabel("Saving manufacturer to disk...", false);
  dialog->SetMessage1("Are you sure?", true);
  dialog->SetMessage2("", false);
  window.Open(dialog);
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "SAVING MANUFACTURER TO DISK...");
  EXPECT_EQ(Line(*dialog, 0)->GetLabel(), "Are you sure?");
  EXPECT_EQ(Line(*dialog, 0)->GetAlignment(), ALIGNMENT_LEFT);
  EXPECT_EQ(Ok(*dialog)->GetLabel(), "Ok");
  EXPECT_EQ(dialog->GetColourPen(), CColour8(255, 255, 0, 255));
  EXPECT_EQ(Line(*dialog, 1)->GetColourBrush(), CColour8(48, 48, 48, 255));
}

TEST(DialogNotification, OneLineGetsRoomForTwoAndKeepsItOnLaterLayouts) {
  DialogWindow window;
  auto* dialog = window.Open(new CDialogNotification(&window.Owner()));
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "WARNING");
  // Every pass after the first checks the layout left by the Resize and SetEnableCancel calls
  // before it. A layout that grew the line from its current height would show 60 instead of 30 on
  // the second pass.
  for (int layout = 0; layout < 3; ++layout) {
    SCOPED_TRACE(layout);
    // (1024 - 400) / 2 = 312 and (768 - 200) / 2 = 284. Here the buttons keep a margin of 4,
    // unlike in the message: 400 - 4 - 100 = 296 and 200 - 4 - 40 = 156.
    EXPECT_EQ(Geometry(*dialog), "312,284 400x200");
    EXPECT_EQ(Ok(*dialog)->GetTopLeft(), CPoint(296, 156));
    EXPECT_EQ(Geometry(*Line(*dialog, 0)), "54,93 342x30");
    EXPECT_EQ(Geometry(*Line(*dialog, 1)), "54,123 342x15");
    dialog->Resize(true);
    dialog->SetEnableCancel(false);
  }
}

TEST(DialogNotification, SecondLineSitsUnderTheFirst) {
  DialogWindow window;
  auto* dialog = new CDialogNotification(&window.Owner());
  dialog->SetMessage1("Remove model?", true);
  dialog->SetMessage2("It has 3 modes", false);
  dialog->SetCaption("Are you sure?", true);
  window.Open(dialog);
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "Are you sure?");
  // With text on both lines each is one row of 15 high, and the second starts where the first
  // ends: 85 + 15 = 100.
  EXPECT_EQ(Geometry(*Line(*dialog, 0)), "54,85 342x15");
  EXPECT_EQ(Geometry(*Line(*dialog, 1)), "54,100 342x15");
}

TEST(DialogNotification, CancelShowsOnlyWhenEnabledAlsoAfterHidingAndShowing) {
  for (bool enable : {false, true}) {
    SCOPED_TRACE(enable);
    DialogWindow window;
    auto* dialog = window.Open(new CDialogNotification(&window.Owner()));
    EXPECT_FALSE(Cancel(*dialog)->GetVisible());
    if (enable) dialog->SetEnableCancel(true);
    EXPECT_EQ(Cancel(*dialog)->GetVisible(), enable);
    // Hiding and showing the dialog must restore Cancel to its enabled state, not simply make
    // every child visible.
    dialog->SetVisible(false);
    EXPECT_FALSE(Cancel(*dialog)->GetVisible());
    dialog->SetVisible(true);
    EXPECT_EQ(Cancel(*dialog)->GetVisible(), enable);
    // With Cancel in the corner place, Ok stands at 296 - 4 - 100 = 192.
    EXPECT_EQ(Ok(*dialog)->GetTopLeft(), enable ? CPoint(192, 156) : CPoint(296, 156));
    if (enable) {
      EXPECT_EQ(Cancel(*dialog)->GetTopLeft(), CPoint(296, 156));
    }
  }
}

// The twins share their make but keep their own texts: OK's label and whether the caption setter
// upper-cases.
TEST(DialogMessageTwins, EachKeepsItsOwnOkLabelAndCaptionCase) {
  DialogWindow window;
  // Neither dialog is opened, so both can live on the stack. They are declared after the window
  // and therefore destroyed before the owner they were built with.
  CDialogMessage message(&window.Owner());
  message.SetLabel("Saved", false);
  CDialogNotification notification(&window.Owner());
  notification.SetCaption("Are you sure?", false);
  struct Case {
    const CArea2* dialog;
    const char* class_name;
    const char* ok;
    const char* caption;
  };
  for (const Case& c : {Case{&message, "CDialogMessage", "Ok", "SAVED"},
                        Case{&notification, "CDialogNotification", "OK", "Are you sure?"}}) {
    SCOPED_TRACE(c.class_name);
    EXPECT_EQ(c.dialog->GetMyClassName(), c.class_name);
    EXPECT_EQ(Ok(*c.dialog)->GetLabel(), c.ok);
    EXPECT_EQ(Cancel(*c.dialog)->GetLabel(), "Cancel");
    EXPECT_EQ(Child<CAreaCaptionBar>(*c.dialog)->GetLabel(), c.caption);
    EXPECT_EQ(c.dialog->GetColourBrush(), CColour8(48, 48, 48, 255));
  }
}

// On a high-density display the widgets are built twice as large; a dialog that kept its standard
// size would put line 2 under the buttons.
TEST(DialogMessageTwins, BothDoubleTheirSizeOnHighDensityDisplays) {
  struct Case {
    bool notification;
    const char* dialog;
    CPoint ok;
    const char* line1;
    const char* line2;
  };
  // Widget sizes double but the four-pixel gaps do not. The message's lines start at 100 + 100 + 4
  // = 204 and are 1300 - 204 - 4 = 1092 wide; the notification's Ok stands at 800 - 4 - 200 = 596.
  for (const Case& c : {Case{false, "1300x400", CPoint(1100, 320), "204,133 1092x30", "204,178 1092x30"},
                        Case{true, "800x400", CPoint(596, 316), "104,185 692x60", "104,245 692x30"}}) {
    SCOPED_TRACE(c.dialog);
    // The doubled message is 1300 wide and would not fit the default window of 1024.
    DialogWindow window(1600, 1200);
    support::TestToolkit high_density;
    // Has to be set before the dialog is built, because the widgets take their size when they are
    // made.
    high_density.retina = true;
    // The casts give both branches one type, which the conditional operator needs for two
    // unrelated pointer types.
    CArea2* dialog = c.notification ? static_cast<CArea2*>(new CDialogNotification(&window.Owner()))
                                    : static_cast<CArea2*>(new CDialogMessage(&window.Owner()));
    window.Open(dialog);
    EXPECT_EQ(std::to_string(dialog->GetWidth()) + "x" + std::to_string(dialog->GetHeight()), c.dialog);
    EXPECT_EQ(Geometry(*Line(*dialog, 0)), c.line1);
    EXPECT_EQ(Geometry(*Line(*dialog, 1)), c.line2);
    EXPECT_EQ(Ok(*dialog)->GetTopLeft(), c.ok);
    EXPECT_LE(Line(*dialog, 1)->GetBottom(), Ok(*dialog)->GetTop()) << "line 2 stays clear of the buttons";
  }
}

// Both dialogs answer the keys alike: a button shows pressed on key down and clicks on release.
TEST(DialogMessageKeys, ReturnAndEscapeClickOnReleaseEvenWithCancelHidden) {
  struct Case {
    const char* dialog;
    int key;
    bool cancel;
    TModalResult result;
  };
  // Cancel is set before the dialog opens, and the common return type lets one loop run the same
  // key cases on both classes.
  const std::function<CArea2*(CArea2*, bool)> make[] = {
      [](CArea2* owner, bool cancel) {
        auto* dialog = new CDialogMessage(owner);
        dialog->SetEnableCancel(cancel);
        return static_cast<CArea2*>(dialog);
      },
      [](CArea2* owner, bool cancel) {
        auto* dialog = new CDialogNotification(owner);
        dialog->SetEnableCancel(cancel);
        return static_cast<CArea2*>(dialog);
      }};
  const char* names[] = {"message", "notification"};
  for (int kind = 0; kind < 2; ++kind) {
    for (const Case& c : {Case{names[kind], SDLK_RETURN, false, MODAL_RESULT_OK},
                          Case{names[kind], SDLK_RETURN, true, MODAL_RESULT_OK},
                          Case{names[kind], SDLK_ESCAPE, false, MODAL_RESULT_CANCEL},
                          Case{names[kind], SDLK_ESCAPE, true, MODAL_RESULT_CANCEL}}) {
      SCOPED_TRACE(testing::Message() << c.dialog << " key " << c.key << " cancel " << c.cancel);
      DialogWindow window;
      CArea2* dialog = window.Open(make[kind](&window.Owner(), c.cancel));
      // For Escape this is the Cancel button even in the cases where it is hidden: it still shows
      // as pressed and still decides the result.
      CAreaButtonSoft* button = c.result == MODAL_RESULT_OK ? Ok(*dialog) : Cancel(*dialog);
      EXPECT_TRUE(window.KeyDown(c.key));
      EXPECT_TRUE(button->GetDown());
      // A tick between press and release shows that the key going down does not close the dialog
      // by itself.
      window.Window().Tick();
      EXPECT_TRUE(window.Owner().closed.empty());
      EXPECT_TRUE(window.KeyUp(c.key));
      EXPECT_FALSE(button->GetDown());
      // The release only records the result. The dialog stays the owner's popup until the next
      // tick, which reports it once and removes it.
      EXPECT_EQ(window.Owner().GetPopup(), dialog);
      window.Window().Tick();
      ASSERT_EQ(window.Owner().closed.size(), 1u);
      EXPECT_EQ(window.Owner().closed[0].first, dialog);
      EXPECT_EQ(window.Owner().closed[0].second, c.result);
      EXPECT_EQ(window.Owner().GetPopup(), nullptr);
    }
    DialogWindow window;
    window.Open(make[kind](&window.Owner(), true));
    // Keys that belong to no button come back unhandled on press and on release.
    EXPECT_FALSE(window.KeyDown('a'));
    EXPECT_FALSE(window.KeyUp('a'));
  }
}

TEST(DialogMessage, PressedButtonsCloseWithTheirResults) {
  struct Case {
    CPoint at;  // in the window: the dialog sits at (187, 284)
    TModalResult result;
  };
  // With both buttons shown, Ok covers x 446 to 546 and Cancel 550 to 650, both y 160 to 200. The
  // points (460, 170) and (600, 170) lie inside them.
  for (const Case& c : {Case{CPoint(187 + 460, 284 + 170), MODAL_RESULT_OK},
                        Case{CPoint(187 + 600, 284 + 170), MODAL_RESULT_CANCEL}}) {
    DialogWindow window;
    auto* dialog = new CDialogMessage(&window.Owner());
    dialog->SetEnableCancel(true);
    window.Open(dialog);
    window.Window().Press(c.at);
    window.Window().Release(c.at);
    window.Window().Tick();
    ASSERT_EQ(window.Owner().closed.size(), 1u);
    EXPECT_EQ(window.Owner().closed[0].second, c.result);
  }
}

// An owner that answers one dialog by opening the next, as the screens chain their questions.
TEST(DialogMessage, OwnerMayOpenTheNextDialogFromOnClose) {
  class CChaining : public dialogs_test::COwner {
   public:
    using COwner::COwner;
    // Also the flag that ends the chain: once it is set, a later close opens nothing more.
    CArea2* next = nullptr;

   protected:
    void OnClose(CArea2* popup, TModalResult result) override {
      // The base records the close first, so the list already holds it when the next dialog is
      // added.
      COwner::OnClose(popup, result);
      if (!next) AddPopup(next = new CDialogNotification(this), false);
    }
  };
  DialogWindow window;
  // Takes the place of the window's own owner, so key presses and ticks reach this one.
  auto* owner = window.Window().SetRoot(new CChaining(1024, 768));
  owner->AddPopup(new CDialogMessage(owner), false);
  window.Window().KeyDown(SDLK_RETURN);
  bool handled = false;
  owner->KeyUp(SDLK_RETURN, handled);
  window.Window().Tick();
  ASSERT_EQ(owner->closed.size(), 1u);
  // The new popup is added while the old one is being closed. Clearing the owner's popup after
  // OnClose would lose it.
  EXPECT_EQ(owner->GetPopup(), owner->next);
  EXPECT_TRUE(owner->next->GetVisible());
  // A further tick must not close the second dialog with the result left by the first.
  window.Window().Tick();
  EXPECT_EQ(owner->GetPopup(), owner->next);
}

// A fake xdg-open first on PATH writes each argument it receives on a line of its own.
class DialogLink : public testing::Test {
 protected:
  DialogLink() {
    const std::filesystem::path bin = m_dir.Path() / "bin";
    std::filesystem::create_directories(bin);
    m_out = m_dir.Path() / "args.txt";
    const std::filesystem::path fake = bin / "xdg-open";
    // The script appends, so if the opener ran more than once every call would show in the file.
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable.
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" << m_out.string()
                        << "\"\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    // Copied into a string before setenv changes the variable, since the pointer from getenv may
    // not stay valid after that.
    m_old_path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + m_old_path).c_str(), 1);
  }
  // The environment belongs to the whole process, so the old PATH is put back for the tests that
  // follow.
  ~DialogLink() override { setenv("PATH", m_old_path.c_str(), 1); }

  // The opener runs as a process of its own, so its output is polled for: up to 10 seconds for the
  // file to appear, then up to 5 for its text to end in a newline. The shell creates the file
  // before it writes, so existing is not enough.
  std::string Received() {
    if (!support::WaitFor([&] { return std::filesystem::exists(m_out); }, 10000)) return "<nothing>";
    // The script may still be writing.
    std::string text;
    support::WaitFor([&] {
      std::ifstream in(m_out);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return !text.empty() && text.back() == '\n';
    }, 5000);
    return text;
  }

  support::AppServices m_services;
  support::TempDir m_dir{"opener"};
  std::filesystem::path m_out;
  std::string m_old_path;
};

TEST_F(DialogLink, PressOnLineTwoOpensOnlyWebLinksAsOneArgument) {
  // The space, the semicolon and the $(x) would split or change the link if a shell read it.
  // Arriving as one unchanged line shows that it was passed as a single argument.
  const std::string link = "https://example.org/a b;$(x)";
  const std::function<CArea2*(CArea2*, const std::string&)> make[] = {
      [](CArea2* owner, const std::string& url) {
        auto* dialog = new CDialogMessage(owner);
        dialog->SetMessage2("visit us", false);
        dialog->SetLink2(url);
        return static_cast<CArea2*>(dialog);
      },
      [](CArea2* owner, const std::string& url) {
        auto* dialog = new CDialogNotification(owner);
        dialog->SetMessage2("visit us", false);
        dialog->SetLink2(url);
        return static_cast<CArea2*>(dialog);
      }};
  for (const auto& open : make) {
    // Clears what the previous dialog class left, or Received() would return at once with the old
    // text.
    std::filesystem::remove(m_out);
    // Refused links, and a press beside line 2, come first: had they run, the fake would list them
    // before the link that is let through.
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("javascript:x"), link}) {
      SCOPED_TRACE(url);
      DialogWindow window;
      CArea2* dialog = window.Open(open(&window.Owner(), url));
      CAreaLabel* line2 = Line(*dialog, 1);
      EXPECT_TRUE(line2->GetVisible());
      // Label positions are relative to the dialog and the dialog's to the window, so the two are
      // added, with 5 pixels more to land inside the line.
      const CPoint on_line = dialog->GetTopLeft() + line2->GetTopLeft() + CPoint(5, 5);
      window.Window().Press(dialog->GetTopLeft() + Line(*dialog, 0)->GetTopLeft() + CPoint(5, 5));
      window.Window().Press(on_line);
      window.Window().Tick();
      // Following a link, or refusing one, leaves the dialog open.
      EXPECT_EQ(window.Owner().GetPopup(), dialog);
    }
    EXPECT_EQ(Received(), link + "\n");
  }
}

// A link too long for one row wraps; a press on its last row opens it as one on its first would.
TEST_F(DialogLink, PressOnTheLastRowOfAWrappedLinkOpensIt) {
  const std::string link = "https://example.org/library";
  const std::string text = "Read what the library says about \"Acme.xml\" and why it could not be put back: " + link;
  for (bool notification : {false, true}) {
    SCOPED_TRACE(notification ? "notification" : "message");
    std::filesystem::remove(m_out);
    DialogWindow window;
    // The base class has the message and link setters, so both kinds share the code below.
    CDialogMessageBase* dialog = nullptr;
    if (notification) {
      dialog = new CDialogNotification(&window.Owner());
    } else {
      dialog = new CDialogMessage(&window.Owner());
    }
    dialog->SetMessage1("Not read", false);
    dialog->SetMessage2(text, false);
    dialog->SetLink2(link);
    window.Open(dialog);
    window.Window().PaintAll();
    CAreaLabel* line2 = Line(*dialog, 1);
    // With a single row the press below would also hit the first row and prove nothing about
    // wrapping.
    ASSERT_GE(line2->GetLinesShown().size(), 2u);
    // Three pixels above the label's lower edge, which falls in the last row however many rows the
    // text takes.
    const CPoint last_row = line2->GetTopLeft() + CPoint(5, static_cast<int>(line2->GetHeight()) - 3);
    window.Window().Press(dialog->GetTopLeft() + last_row);
    EXPECT_EQ(Received(), link + "\n");
  }
}

}  // namespace
