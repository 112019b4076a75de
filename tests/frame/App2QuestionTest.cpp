// The program's question in the real frame: the input that answers it closes it, so that the input
// right behind reaches what it covered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogNotification.h"
#include "tests/frame/App2Support.h"

using namespace app2_test;

namespace {

using Log = std::vector<std::string>;

class App2QuestionTest : public ::testing::Test {
 protected:
  void SetUp() override { app = StartApp(); }
  void TearDown() override { app.reset(); }
  // Polls once and hands back what the screen heard.
  Log Poll() {
    log.clear();
    app->PollEvents();
    return log;
  }

  std::unique_ptr<CApp2> app;
  Log log;
};

// A screen that asks the program's question (OK and Cancel, 400 x 200 in its middle) and notes the
// answer; a row it shows in its top-left corner, outside the question, records what reaches it.
class CAsking : public CArea2 {
 public:
  CAsking(CArea2* parent, Log* log) : CArea2(parent, 1024u, 768u), m_log(log) {
    parent->AddArea(this);
    row = new CRecorder(this, Rect(0, 0, 200, 100), log, "row");
  }
  void Ask() {
    auto* question = new CDialogNotification(this);
    question->SetMessage1("Remove model?", false);
    question->SetEnableCancel(true);
    AddPopup(question, false);
  }
  CRecorder* row = nullptr;

 protected:
  void OnClose(CArea2*, TModalResult result) override { m_log->push_back("answered " + std::to_string(result)); }

 private:
  Log* m_log;
};

// The input right behind the one that answers a question, polled in the same frame, reaches what
// the question covered: the question closes after the input that set its result, before the next.
TEST_F(App2QuestionTest, TheInputRightBehindTheAnswerToAQuestionReachesTheScreenItCovered) {
  struct Case {
    const char* name;
    int answer;
    std::function<void()> next;
    Log heard;
  };
  const Case cases[] = {
      {"a click behind Return", SDLK_RETURN,
       [] {
         PushMouseButton(true, 20, 30);
         PushMouseButton(false, 20, 30);
       },
       {"answered 1", "row down 0 20:30 1", "row up 0 20:30", "row click 0 20:30 1"}},
      {"a key behind Escape", SDLK_ESCAPE, [] { PushKey(true, 'x', KMOD_NONE); }, {"answered 2", "row keydown 120"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tree = new CArea2(nullptr, 1024u, 768u);
    tree->SetVisible(true);
    auto* screen = new CAsking(tree, &log);
    app->SetRootArea(tree);
    screen->Ask();
    ASSERT_NE(screen->GetPopup(), nullptr);
    PushKey(true, c.answer, KMOD_NONE);
    PushKey(false, c.answer, KMOD_NONE);
    c.next();
    EXPECT_EQ(Poll(), c.heard);
    EXPECT_EQ(screen->GetPopup(), nullptr);
  }
}

}  // namespace
