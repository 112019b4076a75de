/*
 * Covers the clipboard of a proxy root: its notifications, its tagged records and the creation
 * commands that a copied model has built ahead of a paste. A model or mode passes from the mirror
 * into a CPrxClip by assignment, into the clipboard by Add and out again through GetItem. A build
 * may finish after Add has returned, so the tests wait for it. Copies taken out share the state of
 * that build with the clipboard, and Clear takes the result from them too.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/AppServices.h"

namespace {

// A proxy root that creates its clipboard, over model (0, 0) "Spot" with one mode "Std".
class PrxClipboardTest : public testing::Test {
 protected:
  PrxClipboardTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountMode, {0, 0}, CArg(1u)},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 0}, CArg("Std")}});
    m_engine.m_macros.clear();
  }
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine, CPrxClipboard::Link()};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxClipboardTest, AddAndClearNotifyOnceEachAndGetItemBeyondTheCountIsAFreshRecord) {
  ASSERT_NE(m_root.GetClipboard(), nullptr);
  m_root.GetClipboard()->Attach(&m_observer);
  m_root.GetClipboard()->Clear();
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_UNKNOWN}) << "also when it was empty";
  // An empty clipboard is not treated as holding a record of type ctEmpty.
  EXPECT_FALSE(m_root.GetClipboard()->Contains(ctEmpty));

  CPrxClip model;
  model = Model();
  CPrxClip mode;
  mode = *Model().GetItemMode(0);
  m_root.GetClipboard()->Add(model);
  m_root.GetClipboard()->Add(mode);
  // One notification from Clear and one from each Add.
  EXPECT_EQ(m_observer.m_codes.size(), 3u);
  EXPECT_TRUE(m_root.GetClipboard()->Contains(ctModel));
  EXPECT_FALSE(m_root.GetClipboard()->Contains(ctMode)) << "only the first record counts";
  EXPECT_EQ(m_root.GetClipboard()->GetItem(1).GetMode().GetLabel(), "Std");

  // With two records this asks for index 2 and gets a default record whose parts can be read
  // without a type check.
  const CPrxClip beyond = m_root.GetClipboard()->GetItem(m_root.GetClipboard()->GetCount());
  EXPECT_EQ(beyond.GetType(), ctEmpty);
  EXPECT_EQ(beyond.GetModel().GetCountMode(), 0u);
  EXPECT_EQ(beyond.GetModel().GetLabel(), "");
  EXPECT_EQ(beyond.GetWheel().GetCountSlot(), 0u);

  support::Feed(m_root, {{rcp::PersModel, cmd::GetLabel, {0, 0}, CArg("Renamed")}});
  EXPECT_EQ(m_root.GetClipboard()->GetItem(0).GetModel().GetLabel(), "Spot") << "the moment of copying";
  // The observer is declared after the root and so destroyed before it; detaching keeps the
  // clipboard from pointing at a dead object.
  m_root.GetClipboard()->Detach(&m_observer);
}

TEST_F(PrxClipboardTest, AnAssignmentReplacesOnlyTheMemberItsTagNames) {
  CPrxClip clip;
  clip = Model();
  clip = *Model().GetItemMode(0);
  EXPECT_EQ(clip.GetType(), ctMode);
  EXPECT_EQ(clip.GetModel().GetLabel(), "Spot") << "the model snapshot stays";
  EXPECT_EQ(clip.GetModel().GetCountMode(), 1u);

  clip = CIpAddress(10, 0, 0, 7, 4000);
  EXPECT_EQ(clip.GetType(), ctIpAddress);
  EXPECT_EQ(clip.GetIpAddress(), CIpAddress(10, 0, 0, 7, 4000));
  // The operand's type selects the tag, so the suffix matters: 42u gives ctUnsigned and 1.5f gives
  // ctFloat.
  clip = 42u;
  EXPECT_EQ(clip.GetType(), ctUnsigned);
  clip = std::string("text");
  EXPECT_EQ(clip.GetType(), ctString);
  clip = 1.5f;
  EXPECT_EQ(clip.GetType(), ctFloat);
  // The tag is ctFloat by now, yet the earlier values are still there. A getter therefore does not
  // tell whether its member is the current one; GetType does.
  EXPECT_EQ(clip.GetUnsigned(), 42u);
  EXPECT_EQ(clip.GetString(), "text");
  EXPECT_EQ(clip.GetFloat(), 1.5f);
  EXPECT_EQ(clip.GetIpAddress(), CIpAddress(10, 0, 0, 7, 4000));
  EXPECT_EQ(clip.GetMode().GetLabel(), "Std");
}

// Copies taken in a row, each clearing the clipboard first as the screens copy: only the newest has
// its paste built ahead; one that left holds nothing, and a paste of it builds its own.
TEST_F(PrxClipboardTest, OnlyTheNewestCopyIsBuiltAheadAndACopyThatLeftHoldsNothing) {
  CPrxClipboard& clipboard = *m_root.GetClipboard();
  CPrxClip copy;
  copy = Model();
  std::vector<CPrxClip> taken;
  for (int i = 0; i < 8; ++i) {
    clipboard.Clear();
    clipboard.Add(copy);
    // The record taken out lives on after the next round's Clear, which leaves eight copies of
    // which only the last is still in the clipboard.
    taken.push_back(clipboard.GetItem(0));
  }
  ASSERT_TRUE(support::WaitFor([&] { return taken.back().GetModel().CreationReady(); }));
  // Waiting for the newest first means the older ones are checked once a build has had time to
  // finish. The bound i + 1 < size leaves out the last, so i runs from 0 to 6.
  for (std::size_t i = 0; i + 1 < taken.size(); ++i) EXPECT_FALSE(taken[i].GetModel().CreationReady()) << i;
  CCmdItem create(rcp::PersManufacturer, cmd::Add);
  create.SetIndex(0);
  create.SetIndexSub(1);
  CCmdMacro own;
  // The oldest copy has nothing prepared and builds on the spot, while the newest uses what is
  // ready. Both get the same creation item, so the two ways must give equal macros.
  taken.front().GetModel().AppendCreation(own, create, {});
  CCmdMacro built;
  taken.back().GetModel().AppendCreation(built, create, {});
  EXPECT_EQ(support::Items(own), support::Items(built));

  // Pasted before its build was done, a copy builds its own and its build is over.
  clipboard.Clear();
  clipboard.Add(copy);
  const CPrxClipModel pasted = clipboard.GetItem(0).GetModel();
  CCmdMacro before;
  // Nothing waits between Add and this call, so the paste does not depend on a finished build.
  pasted.AppendCreation(before, create, {});
  EXPECT_EQ(support::Items(before), support::Items(built));
  const std::shared_ptr<CPrebuiltCommands> build = clipboard.GetItem(0).GetModel().BuildAhead();
  EXPECT_TRUE(support::WaitFor([&] { return build->Done(); }));
  // Done means the build is over, Ready that its result can be used. After the early paste it is
  // over with nothing to offer.
  EXPECT_FALSE(build->Ready());

  // What the newest had ready goes when it leaves the clipboard.
  clipboard.Clear();
  clipboard.Add(copy);
  const CPrxClip newest = clipboard.GetItem(0);
  ASSERT_TRUE(support::WaitFor([&] { return newest.GetModel().CreationReady(); }));
  clipboard.Clear();
  // The record is a separate copy made before Clear, yet it loses its prepared commands, because
  // they are shared and not copied.
  EXPECT_FALSE(newest.GetModel().CreationReady());
}
