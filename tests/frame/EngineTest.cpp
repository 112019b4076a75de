#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/CmdItem.h"
#include "core/Files.h"
#include "frame/Engine.h"
#include "frame/Options.h"
#include "personality/PersManager.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"
#include "tests/support/AppServices.h"
#include "tests/support/EngineHold.h"
#include "tests/support/EnginePump.h"
#include "tests/support/HeapHoles.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PersTreeCheck.h"

namespace {

// A proxy root that keeps every record the engine sends up.
class RecordingProxy : public CProxy {
 public:
  RecordingProxy(CEngineLink* engine, support::ManualClock& clock) : CProxy(engine), m_clock(clock) {}
  void SendToProxy(const CCmdMacro& macro) override {
    ++m_batches;
    m_largest = std::max<std::size_t>(m_largest, macro.GetCount());
    m_clock.Advance(m_slow);
    for (unsigned i = 0; i < macro.GetCount(); ++i) {
      const CCmdItem item = macro.GetItem(i);
      m_items.push_back(item);
      if (m_hook) m_hook(item);
    }
  }
  // The records other than notifications, in arrival order.
  std::vector<CCmdItem> Answers() const {
    std::vector<CCmdItem> answers;
    for (const CCmdItem& item : m_items)
      if (item.GetCommand() != cmd::Notify) answers.push_back(item);
    return answers;
  }

  std::vector<CCmdItem> m_items;
  std::size_t m_batches = 0;
  // The most records handed over at once.
  std::size_t m_largest = 0;
  std::function<void(const CCmdItem&)> m_hook;
  // What it sends of the steps that waited for the frame (CProxy::SendQueued), once.
  std::function<void()> m_queued;
  void SendQueued() override {
    if (m_queued) std::exchange(m_queued, nullptr)();
  }
  // How long it takes over each batch, on the engine's clock.
  std::chrono::milliseconds m_slow{0};

 private:
  support::ManualClock& m_clock;
};

// The process's resident size in MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    g_flag_count = false;
    g_flag_rafin_export = false;
    m_engine = std::make_unique<CEngine>(1, m_argv, m_clock);
    m_proxy = std::make_unique<RecordingProxy>(m_engine.get(), m_clock);
    m_engine->SetProxy(m_proxy.get());
  }
  void TearDown() override {
    m_engine.reset();
    m_proxy.reset();
  }

  void Send(std::initializer_list<CCmdItem> items) {
    CCmdMacro macro;
    for (const CCmdItem& item : items) macro.Add(item);
    m_engine->Receive(macro);
  }
  // Runs user-interface frames until `count` answers have arrived.
  bool FramesUntilAnswers(std::size_t count) {
    return support::WaitFor([&] { return m_proxy->Answers().size() >= count; }, 20000,
                            [&] { m_engine->OnClockUi(0.04f); });
  }
  // A few more frames over several engine ticks, so anything still on its way arrives.
  void SomeMoreFrames() {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      m_engine->OnClockUi(0.04f);
    }
  }

  support::AppServices m_services;
  // The frames' budgets run on it: it stands still unless a test moves it.
  support::ManualClock m_clock;
  std::string m_program = "brakfeld";
  char* m_argv[2] = {m_program.data(), nullptr};
  std::unique_ptr<CEngine> m_engine;
  std::unique_ptr<RecordingProxy> m_proxy;
};

}  // namespace

TEST_F(EngineTest, BatchIsRoutedByRecipientInOrderOnceTheManagersExist) {
  // Sent at once, before the engine thread has created its managers.
  Send({CCmdItem(rcp::PersManager, cmd::GetCount), CCmdItem(rcp::FileBrowser, cmd::GetCount),
        CCmdItem(rcp::Options, cmd::ccGetUserName)});
  ASSERT_TRUE(FramesUntilAnswers(2));
  SomeMoreFrames();
  const std::vector<CCmdItem> answers = m_proxy->Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].GetRecepient(), rcp::PersManager);
  EXPECT_EQ(answers[0].GetCommand(), cmd::GetCount);
  // A first start in a fresh home lists the shipped factory library.
  std::vector<std::filesystem::path> shipped;
  tvar::GetFilenames(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities", "*.xml", shipped, true);
  EXPECT_EQ(answers[0].GetArgument1().GetUnsigned(), shipped.size());
  EXPECT_EQ(answers[1].GetRecepient(), rcp::Options);
  EXPECT_EQ(answers[1].GetCommand(), cmd::ccGetUserName);
  EXPECT_EQ(answers[1].GetArgument1().GetType(), atString);
  EXPECT_EQ(m_engine->GetCountItems(), 3u);
}

TEST_F(EngineTest, SuccessAndPositiveBeepsComeBackAsFreshRecords) {
  CCmdItem success(rcp::Engine, cmd::ccBeepSuccess);
  success.SetIndex(0u, 4);
  success.SetIndex(1u, 2);
  success.SetArgument1(CArg(7u));
  success.SetArgument2(CArg(std::string("x")));
  Send({success, CCmdItem(rcp::Engine, cmd::ccBeepFailure), CCmdItem(rcp::Engine, cmd::ccBeepPositive),
        CCmdItem(rcp::Engine, cmd::ccBeepNegative), CCmdItem(rcp::Engine, cmd::GetCount)});
  ASSERT_TRUE(FramesUntilAnswers(2));
  SomeMoreFrames();
  const std::vector<CCmdItem> answers = m_proxy->Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].GetCommand(), cmd::ccBeepSuccess);
  EXPECT_EQ(answers[1].GetCommand(), cmd::ccBeepPositive);
  for (const CCmdItem& item : answers) {
    EXPECT_EQ(item.GetRecepient(), rcp::Engine);
    for (unsigned level = 0; level < CCmdItem::c_levels; ++level) EXPECT_EQ(item.GetIndex(level), -1);
    EXPECT_EQ(item.GetArgument1().GetType(), atUnknown);
    EXPECT_EQ(item.GetArgument2().GetType(), atUnknown);
  }
}

TEST_F(EngineTest, RequestSentFromInsideTheDrainIsRoutedLater) {
  int sent = 0;
  m_proxy->m_hook = [&](const CCmdItem& item) {
    if (item.GetCommand() != cmd::ccBeepSuccess || sent++ > 0) return;
    Send({CCmdItem(rcp::Engine, cmd::ccBeepPositive)});  // takes the downward mutex inside the upward one
  };
  Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess)});
  ASSERT_TRUE(FramesUntilAnswers(2));
  EXPECT_EQ(m_proxy->Answers()[1].GetCommand(), cmd::ccBeepPositive);
}

// The engine answers as requests come, so answers pile up between frames: the next frame hands them
// all over at once, joined into one batch, in the order they were asked for (its budget, on a clock
// standing still, never runs out).
TEST_F(EngineTest, OneFrameHandsOverEveryAnswerPresentInOneBatchInOrder) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  m_engine->OnClockUi(0.04f);
  const std::size_t batches = m_proxy->m_batches;
  const uint64_t batches_up = m_engine->GetCountBatchesUp();
  const std::size_t before = m_proxy->Answers().size();
  for (int i = 0; i < 100; ++i) Send({CCmdItem(rcp::Engine, i % 3 == 0 ? cmd::ccBeepPositive : cmd::ccBeepSuccess)});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  // Answered, and waiting for the frame: nothing was handed over before it.
  EXPECT_EQ(m_proxy->Answers().size(), before);
  m_proxy->m_largest = 0;
  m_engine->OnClockUi(0.04f);
  EXPECT_GT(m_proxy->m_batches, batches);
  EXPECT_LE(m_proxy->m_largest, CEngine::c_drain_slice) << "handed over a few at a time";
  EXPECT_EQ(m_engine->GetCountBatchesUp(), batches_up + 1);
  const std::vector<CCmdItem> answers = m_proxy->Answers();
  ASSERT_EQ(answers.size(), before + 100);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(answers[before + i].GetCommand(), i % 3 == 0 ? cmd::ccBeepPositive : cmd::ccBeepSuccess) << i;
}

// A frame hands the upward batches over only within its budget: a proxy root that takes longer
// than the budget over a few records gets one handful a frame, the rest at the next frames in
// their order, so that a large answer never holds one frame for all of it; what waits for the
// answers to a request waits for the frame that hands over the last of them, even when the engine
// queued them all as one batch.
TEST_F(EngineTest, AFrameHandsOverWithinItsBudgetAndAnswersCountOnceAllAreHandedOver) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  m_engine->OnClockUi(0.04f);
  m_engine->SetDrainBudget(std::chrono::milliseconds(20));
  const std::size_t before = m_proxy->Answers().size();
  auto send_batches = [&](unsigned count) {
    CCmdMacro macro;
    for (unsigned i = 0; i < count * CEngine::c_drain_slice; ++i) macro.Add(CCmdItem(rcp::Engine, cmd::ccBeepSuccess));
    m_engine->Receive(macro);
    return support::WaitFor([&] { return m_engine->HasAnsweredAll(); });
  };
  ASSERT_TRUE(send_batches(3));
  m_proxy->m_slow = std::chrono::milliseconds(30);
  int frames = 0;
  while (m_proxy->Answers().size() < before + 3 * CEngine::c_drain_slice && frames < 10) {
    const std::size_t batches = m_proxy->m_batches;
    m_engine->OnClockUi(0.04f);
    ++frames;
    EXPECT_EQ(m_proxy->m_batches, batches + 1) << "frame " << frames;
  }
  EXPECT_GE(frames, 3);
  const std::vector<CCmdItem> answers = m_proxy->Answers();
  EXPECT_EQ(answers.size(), before + 3 * CEngine::c_drain_slice);
  for (std::size_t i = before; i < answers.size(); ++i) ASSERT_EQ(answers[i].GetCommand(), cmd::ccBeepSuccess) << i;

  // The answers to a request count as delivered (what a history step waits for) only once the frame
  // that hands over the last of them has run.
  ASSERT_TRUE(send_batches(2));
  const uint64_t sent = m_engine->GetSequenceSent();
  m_engine->OnClockUi(0.04f);
  EXPECT_FALSE(m_engine->HasDelivered(sent));
  m_engine->OnClockUi(0.04f);
  EXPECT_TRUE(m_engine->HasDelivered(sent));
  EXPECT_EQ(m_proxy->Answers().size(), before + 5 * CEngine::c_drain_slice);
}

// A chain of requests, each sent while the answer to the one before is handed over (as mirrors ask
// for the children they learn of), is answered within the one frame while its budget lasts (on a
// clock standing still, to the end): frames do not grow with depth.
TEST_F(EngineTest, RequestsSentWhileDrainingAreAnsweredWithinTheSameFrame) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  m_engine->OnClockUi(0.04f);
  int depth = 0;
  m_proxy->m_hook = [&](const CCmdItem& item) {
    if (item.GetCommand() == cmd::ccBeepSuccess && ++depth < 6) Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess)});
  };
  const std::size_t before = m_proxy->Answers().size();
  Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess)});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  m_engine->OnClockUi(0.04f);
  EXPECT_EQ(depth, 6);
  EXPECT_EQ(m_proxy->Answers().size(), before + 6);
  EXPECT_TRUE(m_engine->HasAnsweredAll());
}

// Without the proxy root's requests nothing waits: a frame that only hands over answers returns
// while the engine is held busy with a batch sent before it, whose answer it cannot have. (Its budget
// never runs out on a clock standing still: a frame that waited would find the engine gone on.)
TEST_F(EngineTest, AFrameWaitsOnlyForTheRequestsItSent) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess)});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  support::EngineHold hold;
  hold.Arm(*m_engine);
  Send({CCmdItem(rcp::Engine, cmd::ccBeepPositive)});
  ASSERT_TRUE(hold.WaitEntered());
  m_engine->OnClockUi(0.04f);
  EXPECT_TRUE(hold.Holding()) << "the frame did not wait for the batch it did not send";
  ASSERT_EQ(m_proxy->Answers().size(), 1u);
  EXPECT_EQ(m_proxy->Answers()[0].GetCommand(), cmd::ccBeepSuccess);
}

// A step the frame's input sent (after the frame's drain), or queued for the frame (a removal), is
// waited for within what is left of the frame's budget and handed over in that frame, so that it
// shows in that frame's paint; one the engine has not carried out by the end of the budget, or one
// sent once the budget has run out, waits for the next frame's drain.
TEST_F(EngineTest, AStepTheInputSentIsHandedOverInTheSameFrameWhileItsBudgetLasts) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  auto step = [&](TCmdCommand command) {
    m_proxy->SendToEngine(Undoable(CCmdItem(rcp::Engine, command), CCmdItem(rcp::Engine, cmd::ccBeepNegative)));
    return m_proxy->IsStepOnItsWay();
  };
  // Each case's step answers with a beep of its own; the next frame hands over whatever waited.
  auto next_frame_hands_over = [&](std::size_t answers, TCmdCommand last) {
    m_engine->OnClockUi(0.04f);
    EXPECT_FALSE(m_proxy->IsStepOnItsWay());
    ASSERT_EQ(m_proxy->Answers().size(), answers);
    EXPECT_EQ(m_proxy->Answers().back().GetCommand(), last);
  };
  m_engine->OnClockUi(0.04f);
  const std::size_t before = m_proxy->Answers().size();
  ASSERT_TRUE(step(cmd::ccBeepSuccess));
  EXPECT_TRUE(m_engine->DeliverStep());
  EXPECT_FALSE(m_proxy->IsStepOnItsWay());
  ASSERT_EQ(m_proxy->Answers().size(), before + 1);
  EXPECT_EQ(m_proxy->Answers().back().GetCommand(), cmd::ccBeepSuccess);
  EXPECT_FALSE(m_engine->DeliverStep()) << "no step on its way";
  m_proxy->m_queued = [&] { step(cmd::ccBeepPositive); };
  EXPECT_TRUE(m_engine->DeliverStep());
  ASSERT_EQ(m_proxy->Answers().size(), before + 2);
  EXPECT_EQ(m_proxy->Answers().back().GetCommand(), cmd::ccBeepPositive);

  // The engine held busy: the frame waits out its budget, and no longer.
  support::EngineHold hold;
  hold.Arm(*m_engine);
  m_engine->OnClockUi(0.04f);
  const auto frame = m_clock.Now();
  ASSERT_TRUE(step(cmd::ccBeepPositive));
  ASSERT_TRUE(hold.WaitEntered());
  m_clock.LetWaitsPass(true);
  EXPECT_FALSE(m_engine->DeliverStep());
  m_clock.LetWaitsPass(false);
  EXPECT_EQ(m_clock.Now() - frame, CEngine::c_drain_budget);
  EXPECT_TRUE(m_proxy->IsStepOnItsWay());
  hold.Open();
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  next_frame_hands_over(before + 3, cmd::ccBeepPositive);

  // The frame's budget spent before its input: no wait at all, though the answer is in.
  m_clock.Advance(CEngine::c_drain_budget);
  ASSERT_TRUE(step(cmd::ccBeepSuccess));
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  EXPECT_FALSE(m_engine->DeliverStep());
  EXPECT_EQ(m_proxy->Answers().size(), before + 3) << "handed over past the frame's budget";
  next_frame_hands_over(before + 4, cmd::ccBeepSuccess);
}

TEST_F(EngineTest, UpwardBatchesWaitForTheProxyRoot) {
  m_engine->SetProxy(nullptr);
  // The engine takes records in order: once it has counted the second, the first one's answer is queued.
  Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess), CCmdItem(rcp::Engine, cmd::GetCount)});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->GetCountItems() == 2; }));
  m_engine->SetProxy(m_proxy.get());
  // The answer was queued before the root was set: the first frame finds it waiting.
  m_engine->OnClockUi(0.04f);
  const std::vector<CCmdItem> answers = m_proxy->Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].GetCommand(), cmd::ccBeepSuccess);
  // The first batches are the options' and the upload manager's start-up notifications.
  EXPECT_EQ(m_proxy->m_items.front().GetCommand(), cmd::Notify);
}

TEST_F(EngineTest, ManagerGettersGiveNullOnceStopping) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->GetUploadManager() != nullptr; }));
  EXPECT_NE(m_engine->GetPersonalityManager(), nullptr);
  EXPECT_NE(m_engine->GetColourManager(), nullptr);
  EXPECT_NE(m_engine->GetGoboManager(), nullptr);
  EXPECT_EQ(m_engine->GetScreenSize(), SCREEN_XGA);
  m_engine->Stop();
  EXPECT_EQ(m_engine->GetPersonalityManager(), nullptr);
  EXPECT_EQ(m_engine->GetColourManager(), nullptr);
  EXPECT_EQ(m_engine->GetGoboManager(), nullptr);
  EXPECT_EQ(m_engine->GetUploadManager(), nullptr);
}

// Any thread may ask for the sound switch while the engine thread changes it, and while it deletes
// the options at shutdown (a race and a use-after-free for the thread sanitizer and the address one).
TEST_F(EngineTest, TheSoundSwitchIsSafeToReadFromAnyThreadUntilTheEnd) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  std::atomic<bool> reading{true};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (reading) {
      m_engine->GetEnableSounds();
      ++reads;
    }
  });
  for (int i = 0; i < 20; ++i) {
    CCmdItem item(rcp::Options, cmd::ccSetAudioOutEnabled);
    item.SetArgument1(CArg(i % 2 == 0));  // the last one (19) switches sounds off
    Send({item});
  }
  EXPECT_TRUE(support::WaitFor([&] { return !m_engine->GetEnableSounds(); }));
  EXPECT_TRUE(support::WaitFor([&] { return reads > 100; }));
  m_engine->Stop();
  EXPECT_TRUE(support::WaitFor([&] { return m_engine->GetOptions() == nullptr; }));
  reading = false;
  reader.join();
  EXPECT_TRUE(m_engine->GetEnableSounds());  // no options any more: the default
}

// What the engine thread does once a tick is over: a tick that carried a batch, a loading thread
// or an upload keep it ticking (what follows from each comes by ticks); else it computes the
// digests left stale that the mirrors watch, if any, and then rests.
TEST(EngineIdle, ATickWithNothingInFlightWarmsWhatIsStaleThenRests) {
  using TIdle = CEngine::TIdle;
  struct Case {
    bool carried, loading, uploading, stale;
    TIdle idle;
  };
  const Case cases[] = {
      {false, false, false, false, TIdle::Rest},
      {false, false, false, true, TIdle::Warm},
      {true, false, false, true, TIdle::Tick},
      {false, true, false, true, TIdle::Tick},
      {false, false, true, false, TIdle::Tick},
      {true, true, true, false, TIdle::Tick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carried << c.loading << c.uploading << c.stale);
    EXPECT_EQ(CEngine::DecideIdle(c.carried, c.loading, c.uploading, c.stale), c.idle);
  }
}

// With nothing to do the engine runs no ticks. A request wakes it: the first tick after the rest
// answers it and one with nothing to do precedes the next rest, whatever the pacer's lateness; and
// the digests of a manufacturer the mirrors now watch (they asked a model's content) are computed
// before it rests, those of a manufacturer merely read are not. A stop ends the rest at once.
TEST_F(EngineTest, AnIdleEngineRestsUntilARequestOrTheStop) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsResting(); }));
  const uint64_t rested = m_engine->GetCountTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(m_engine->GetCountTicks(), rested);
  EXPECT_TRUE(m_engine->IsResting());

  // Read on its loading thread; resting, the engine thread touches nothing the test reads.
  CCmdItem load(rcp::PersManufacturer, cmd::Load);
  load.SetIndex(0);
  Send({load});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll() && m_engine->IsResting(); }));
  CPersManufacturer& read = *m_engine->GetPersonalityManager()->GetItem(0);
  ASSERT_GT(read.GetCount(), 0u);
  EXPECT_TRUE(read.GetStale()) << "computed ahead though no mirror watches it";

  m_engine->OnClockUi(0.04f);
  const std::size_t before = m_proxy->Answers().size();
  const uint64_t ticks = m_engine->GetCountTicks();
  CCmdItem content(rcp::PersModel, cmd::ccGetContent);
  content.SetIndex(0);
  content.SetIndexSub(0);
  Send({content});
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->HasAnsweredAll(); }));
  m_engine->OnClockUi(0.04f);
  ASSERT_EQ(m_proxy->Answers().size(), before + 1);
  EXPECT_EQ(m_proxy->Answers().back().GetCommand(), cmd::ccGetContent);
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->GetCountTicks() > ticks && m_engine->IsResting(); }));
  EXPECT_EQ(m_engine->GetCountTicks(), ticks + 2);
  EXPECT_FALSE(read.GetStale()) << "rested with a watched digest stale";

  // The stop ends the rest, and the thread, without another tick.
  m_engine->Stop();
  ASSERT_TRUE(support::WaitFor([&] { return !m_engine->IsTicking(); }));
  EXPECT_EQ(m_engine->GetCountTicks(), ticks + 2);
}

// A stop while the engine ticks ends its thread after the tick under way, and it saves.
TEST_F(EngineTest, ThreadStopsAfterTheTickUnderWay) {
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  // Busy: it does not rest while batches keep coming.
  for (int i = 0; i < 20; ++i) Send({CCmdItem(rcp::Engine, cmd::ccBeepSuccess)});
  m_engine->Stop();
  const uint64_t ticks = m_engine->GetCountTicks();
  ASSERT_TRUE(support::WaitFor([&] { return !m_engine->IsTicking(); }));
  EXPECT_LE(m_engine->GetCountTicks(), ticks + 1);
  m_engine.reset();  // saves, closes and joins
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CApp::GetPathApplicationData()) / "options.xml"));
}

// A manufacturer with modes, subs, slotted parts, ranges and slot colours: once the engine has read
// it, its mirrors are filled on the frame that hears so, or the one after, while the frames' budgets
// last (on a clock standing still, to the end); the digest checks that confirm them take one more.
TEST(EngineFill, AManufacturersMirrorsFillWithinAFewFramesWhateverTheDepth) {
  std::string text;
  ASSERT_TRUE(files::ReadAll(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities" / "LEDJ.xml", text));
  support::ManualClock clock;
  support::EnginePump pump;
  pump.SetClock(clock);
  pump.Lay("Personalities", "LEDJ.xml", text);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManufacturer& mirror = *pump.Proxy().GetPersonalityManager()->GetItemFactory(0u);
  mirror.Load();
  ASSERT_TRUE(pump.Until([&] { return mirror.GetState() == CPrxPersManufacturer::c_loaded; }));
  const uint64_t frames = pump.Frames();
  ASSERT_TRUE(pump.Settle());
  EXPECT_LE(pump.Frames() - frames, 2u);
  ASSERT_GT(mirror.GetCount(), 0u);
  EXPECT_EQ(support::FirstDifference(*pump.Engine().GetPersonalityManager()->GetItem(0), mirror), "");
}

// Each model's content comes in one answer: loading the manufacturer asks one content request per
// model and nothing below the models, and the mirrors hold the engine's whole tree. A content request
// naming no model is not answered.
TEST(EngineFill, EachModelsContentComesInOneAnswer) {
  std::string text;
  ASSERT_TRUE(files::ReadAll(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities" / "LEDJ.xml", text));
  support::EnginePump pump;
  pump.Lay("Personalities", "LEDJ.xml", text);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManufacturer& mirror = *pump.Proxy().GetPersonalityManager()->GetItemFactory(0u);
  const uint64_t down = pump.ItemsDown();
  mirror.Load();
  ASSERT_TRUE(pump.Settle());
  CPersManufacturer& engine = *pump.Engine().GetPersonalityManager()->GetItem(0);
  ASSERT_GT(engine.GetCount(), 1u);
  EXPECT_EQ(support::FirstDifference(engine, mirror), "");
  const auto& up = pump.ItemsUpByCommand();
  EXPECT_EQ(up.count(cmd::ccGetContent) ? up.at(cmd::ccGetContent) : 0u, engine.GetCount());
  // The load, the state and count it is told of, and one request per model.
  EXPECT_LE(pump.ItemsDown() - down, 4u + engine.GetCount());
  for (unsigned m = 0; m < mirror.GetCount(); ++m) EXPECT_TRUE(mirror.GetItem(m)->IsComplete()) << m;

  const uint64_t answers = pump.ItemsUp();
  CCmdMacro nothing;
  CCmdItem absent(rcp::PersModel, cmd::ccGetContent);
  absent.SetIndex(0);
  absent.SetIndexSub(static_cast<int>(engine.GetCount()));
  nothing.Add(absent);
  absent.SetIndex(99);
  absent.SetIndexSub(0);
  nothing.Add(absent);
  pump.Proxy().SendToEngine(nothing);
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(pump.ItemsUp(), answers);
}

TEST(EngineCommandLine, SwitchesAreRecognisedOnlyAsExactArguments) {
  // Only the pump's home, with an empty library: the switches are tested, not a count or an export
  // of the shipped library.
  support::EnginePump home;
  home.LayEmpty("Personalities");
  struct Case {
    std::vector<std::string> arguments;
    bool count;
    bool rafin_export;
  };
  const Case cases[] = {
      {{"brakfeld"}, false, false},
      {{"brakfeld", "-count"}, true, false},
      {{"brakfeld", "-export"}, false, true},
      {{"brakfeld", "-export", "x", "-count"}, true, true},
      {{"brakfeld", "-Count", "--count", "-EXPORT", "--export"}, false, false},
      {{"brakfeld", "-count ", "-counts", "count", "-export=1"}, false, false},
      {{"-count"}, true, false},  // the program's own path is compared like the others
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts = c.arguments;
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    g_flag_count = false;
    g_flag_rafin_export = false;
    {
      CEngine engine(static_cast<int>(texts.size()), argv.data());
      EXPECT_EQ(g_flag_count, c.count) << testing::PrintToString(c.arguments);
      EXPECT_EQ(g_flag_rafin_export, c.rafin_export) << testing::PrintToString(c.arguments);
    }
  }
  g_flag_count = false;
  g_flag_rafin_export = false;
}

// Memory freed in holes all over the heap a frame allocates from goes back to the system by
// itself while the frames go on (how long those frames take: bench/FragmentedHeap.cpp).
TEST_F(EngineTest, AFragmentedHeapGoesBackWhileTheFramesGoOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer brings an allocator of its own";
#endif
  ASSERT_TRUE(support::WaitFor([&] { return m_engine->IsTicking(); }));
  SomeMoreFrames();
  const double before = ResidentMiB();
  support::HeapHoles heap;
  heap.Fill();
  const double filled = ResidentMiB();
  ASSERT_GT(filled - before, 90.0);
  heap.Punch();
  // Frames, each allocating past the thread cache as painting does, until it has gone back.
  double resident = filled;
  EXPECT_TRUE(support::WaitFor([&] { return (resident = ResidentMiB()) < before + 10.0; }, 20000, [&] {
    m_engine->OnClockUi(0.04f);
    std::vector<std::unique_ptr<char[]>> painted;
    for (int k = 0; k < 8; ++k) painted.emplace_back(new char[std::size_t{2048} << (k % 4)]);
  })) << "before " << before << " MiB, filled " << filled << ", now " << resident;
}
