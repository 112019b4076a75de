/*
 * Builds a small tree of engine parts, two libraries with two colours each, and checks the traffic
 * through it in both directions. Commands go down by index path; answers, change reports and stale
 * marks go up from part to parent until CTestRoot, which records the answers and reports. A part
 * keeps its digest and computes it again only after a stale mark. The last test checks how a
 * CBatch silences parts made while it is in force.
 */
#include "core/EnginePart.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Digest.h"

namespace {

// Stands for the engine root: everything that reaches the top ends up here.
class CTestRoot : public CEnginePart {
 public:
  CTestRoot() : CEnginePart(nullptr, rcp::Engine) {}
  void Receive(const CCmdItem&) override {}
  void Send(const CCmdMacro& macro) override { sent.push_back(macro); }
  void NotifyUpwards(const CCmdItem& item) override {
    notified.push_back(item);
    // Taken at the moment of arrival, because later the test could no longer tell whether the part
    // went stale before the report or after it.
    watched_was_stale.push_back(watched && watched->GetStale());
  }
  // Stale marks walking up the tree end here.
  void InvalidateDigest() override {}

  std::vector<CCmdMacro> sent;
  std::vector<CCmdItem> notified;
  CEnginePart* watched = nullptr;
  std::vector<bool> watched_was_stale;
};

// A part of a colour-library-like tree: manager (depth 0) > library (depth 1) > colour (depth 2).
class CTestNode : public CEnginePart {
 public:
  CTestNode(CEnginePart* parent, TCmdRecepient kind, unsigned int depth, std::string name, std::vector<std::string>& log)
      : CEnginePart(parent, kind), m_depth(depth), m_name(std::move(name)), m_log(log) {}

  // The node owns its children through unique_ptr, so the returned pointer stays valid while the
  // vector grows.
  CTestNode* AddChild(TCmdRecepient kind, const std::string& name) {
    children.push_back(std::make_unique<CTestNode>(this, kind, m_depth + 1, name, m_log));
    return children.back().get();
  }

  void Receive(const CCmdItem& item) override {
    if (item.GetRecepient() == GetRecipient()) {
      m_log.push_back(m_name);
      // The answer is a copy of the command, so it goes back with the same recipient, command and
      // indices and differs only in argument 1.
      CCmdItem answer = item;
      answer.SetArgument1(CArg(m_name));
      CCmdMacro reply;
      reply.Add(answer);
      Send(reply);
      return;
    }
    // Relies on the order of the recipient kinds: an item goes on down when its kind lies after
    // this part's, up to Colour. m_depth is the path level to read, so the manager uses level 0
    // and a library level 1. The cast turns -1 into the largest unsigned value, so one comparison
    // drops missing and too high indices alike.
    if (item.GetRecepient() > GetRecipient() && item.GetRecepient() <= rcp::Colour) {
      const auto index = static_cast<unsigned int>(item.GetIndex(m_depth));
      if (index < children.size()) children[index]->Receive(item);
    }
  }
  void InvalidateDigest() override {
    ++invalidations;
    CEnginePart::InvalidateDigest();
  }
  CDigest CalculateDigest() const override {
    ++calculations;
    CHash hash;
    hash.Input(m_name);
    // GetDigest, not CalculateDigest: a child that is not stale then answers from its stored
    // digest.
    for (const auto& child : children) hash.Input(child->GetDigest());
    return hash.Get();
  }

  std::vector<std::unique_ptr<CTestNode>> children;
  int invalidations = 0;
  mutable int calculations = 0;

 private:
  unsigned int m_depth;
  std::string m_name;
  std::vector<std::string>& m_log;
};

// Only the routing base: no digest override.
class CPlainPart : public CEnginePart {
 public:
  explicit CPlainPart(CEnginePart* parent) : CEnginePart(parent, rcp::Colour) {}
  void Receive(const CCmdItem&) override {}
};

struct Tree {
  // Members are built in this order, and manager takes root and log in its constructor, so both
  // must stand before it. The pointer arrays own nothing; the nodes belong to their parents.
  std::vector<std::string> log;
  CTestRoot root;
  CTestNode manager{&root, rcp::ColourManager, 0, "manager", log};
  CTestNode* library[2];
  CTestNode* colour[2][2];
  Tree() {
    for (int l = 0; l < 2; ++l) {
      library[l] = manager.AddChild(rcp::ColourLibrary, "library" + std::to_string(l));
      for (int c = 0; c < 2; ++c)
        colour[l][c] = library[l]->AddChild(rcp::Colour, "colour" + std::to_string(l) + std::to_string(c));
    }
  }
};

CCmdItem Addressed(TCmdRecepient recepient, TCmdCommand command, std::vector<int> path) {
  CCmdItem item(recepient, command);
  for (unsigned int level = 0; level < path.size(); ++level) item.SetIndex(level, path[level]);
  return item;
}

}  // namespace

TEST(EnginePart, BatchIsRoutedByIndexPathAndStrayRecordsAreDropped) {
  Tree tree;
  CCmdMacro batch;
  batch.Add(Addressed(rcp::Colour, cmd::GetColour, {1, 0}));
  batch.Add(Addressed(rcp::Colour, cmd::GetColour, {1, 2}));   // index equals the count
  batch.Add(Addressed(rcp::Colour, cmd::GetColour, {-1, 0}));  // names nothing
  batch.Add(Addressed(rcp::Colour, cmd::GetColour, {0}));      // level 1 left at -1
  batch.Add(Addressed(rcp::ColourLibrary, cmd::GetLabel, {0}));
  batch.Add(Addressed(rcp::ColourManager, cmd::GetCount, {}));
  batch.Add(Addressed(rcp::PersModel, cmd::GetLabel, {0, 0}));  // outside this tree
  for (unsigned int i = 0; i < batch.GetCount(); ++i) tree.manager.Receive(batch.GetItem(i));

  // Three of the seven items find a part. {1, 0} leads through library 1 to its colour 0,
  // "colour10"; the manager needs no index at all. Each answer climbs in a macro of its own, in
  // the order of the batch.
  EXPECT_EQ(tree.log, (std::vector<std::string>{"colour10", "library0", "manager"}));
  ASSERT_EQ(tree.root.sent.size(), 3u);
  const CCmdItem answer = tree.root.sent[0].GetItem(0);
  EXPECT_EQ(answer.GetRecepient(), rcp::Colour);
  EXPECT_EQ(answer.GetCommand(), cmd::GetColour);
  EXPECT_EQ(answer.GetIndex(), 1);
  EXPECT_EQ(answer.GetIndexSub(), 0);
  EXPECT_EQ(answer.GetArgument1(), CArg("colour10"));
  EXPECT_EQ(tree.root.sent[2].GetItem(0).GetArgument1(), CArg("manager"));
}

TEST(EnginePart, DigestIsComputedOnceAndStaleMarksWalkUpUntilAStalePart) {
  Tree tree;
  CTestNode& p = tree.manager;
  CTestNode& q = *tree.library[1];
  CTestNode& r = *tree.colour[1][0];
  EXPECT_TRUE(r.GetStale());
  const CDigest first = p.GetDigest();
  EXPECT_EQ(p.GetDigest(), first);
  EXPECT_EQ(p.calculations, 1);
  EXPECT_EQ(r.calculations, 1);
  EXPECT_FALSE(r.GetStale());

  // r marks itself, then q, then p; library 0 is not on that way and keeps its digest.
  r.InvalidateDigest();
  EXPECT_TRUE(r.GetStale());
  EXPECT_TRUE(q.GetStale());
  EXPECT_TRUE(p.GetStale());
  EXPECT_FALSE(tree.library[0]->GetStale());
  EXPECT_EQ(p.invalidations, 1);

  EXPECT_EQ(p.GetDigest(), first);  // same content, same digest
  EXPECT_EQ(p.calculations, 2);
  EXPECT_EQ(q.calculations, 2);
  EXPECT_EQ(r.calculations, 2);
  EXPECT_EQ(tree.library[0]->calculations, 1);  // fresh sibling taken from its cache

  // A second change below a stale part stops at that part.
  q.InvalidateDigest();
  const int p_before = p.invalidations;
  const int q_before = q.invalidations;
  r.InvalidateDigest();
  EXPECT_TRUE(r.GetStale());
  // q is told once more but is already stale and passes nothing on, so p's count stands. This
  // works because a part that goes stale marks those above it, and computing p's digest refreshes
  // the parts below it.
  EXPECT_EQ(q.invalidations, q_before + 1);
  EXPECT_EQ(p.invalidations, p_before);

  // After a fresh computation the next change marks the whole chain again.
  p.GetDigest();
  r.InvalidateDigest();
  EXPECT_TRUE(q.GetStale());
  EXPECT_TRUE(p.GetStale());
}

TEST(EnginePart, UpdateProxyReportsWithThePartsKindAndGivenIndices) {
  struct Case {
    const char* name;
    std::function<void(CEnginePart&)> call;
    std::vector<int> path;
    CArg argument2;
  } cases[] = {
      {"command", [](CEnginePart& p) { p.UpdateProxy(cmd::GetLabel, CArg("v")); }, {}, CArg()},
      {"two arguments", [](CEnginePart& p) { p.UpdateProxy(cmd::GetLabel, CArg("v"), CArg(2u)); }, {}, CArg(2u)},
      {"index", [](CEnginePart& p) { p.UpdateProxy(5, cmd::GetLabel, CArg("v")); }, {5}, CArg()},
      {"index, two arguments", [](CEnginePart& p) { p.UpdateProxy(5, cmd::GetLabel, CArg("v"), CArg(2u)); }, {5},
       CArg(2u)},
      {"two indices", [](CEnginePart& p) { p.UpdateProxy(5, 6, cmd::GetLabel, CArg("v")); }, {5, 6}, CArg()},
      {"three indices", [](CEnginePart& p) { p.UpdateProxy(5, 6, 7, cmd::GetLabel, CArg("v")); }, {5, 6, 7}, CArg()},
  };
  for (const Case& c : cases) {
    CTestRoot root;
    CPlainPart part(&root);
    // Makes the part fresh, so the stale mark seen by the root can come from UpdateProxy alone.
    part.GetDigest();
    root.watched = &part;
    c.call(part);
    ASSERT_EQ(root.notified.size(), 1u) << c.name;
    const CCmdItem& item = root.notified[0];
    EXPECT_EQ(item.GetRecepient(), rcp::Colour) << c.name;
    EXPECT_EQ(item.GetCommand(), cmd::GetLabel) << c.name;
    // Given indices fill the levels from 0 upward and the rest must be -1: (5, 6) sets levels 0
    // and 1 and leaves those after them unset.
    for (unsigned int level = 0; level < CCmdItem::c_levels; ++level)
      EXPECT_EQ(item.GetIndex(level), level < c.path.size() ? c.path[level] : -1) << c.name << " level " << level;
    EXPECT_EQ(item.GetArgument1(), CArg("v")) << c.name;
    EXPECT_EQ(item.GetArgument2(), c.argument2) << c.name;
    EXPECT_TRUE(root.watched_was_stale[0]) << c.name;  // marked before it went up
  }
}

TEST(EnginePart, PartWithoutParentEndsTheUpwardPath) {
  CPlainPart orphan(nullptr);
  // Without its own CalculateDigest a part hashes nothing, which gives the SHA-1 of the empty
  // message.
  EXPECT_EQ(orphan.GetDigest().GetString(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  orphan.Send(CCmdMacro());
  orphan.NotifyUpwards(CCmdItem());
  // The digest was fresh after the check above, so the calls in between marked it stale even
  // without a parent.
  EXPECT_TRUE(orphan.GetStale());
  orphan.GetDigest();
  orphan.InvalidateDigest();
  EXPECT_TRUE(orphan.GetStale());

  // Re-parenting takes effect for the next report.
  CTestRoot root;
  orphan.SetEnginePartParent(&root);
  orphan.UpdateProxy(cmd::GetLabel, CArg(1u));
  EXPECT_EQ(root.notified.size(), 1u);
  orphan.SetEnginePartRecepient(rcp::ColourLibrary);
  EXPECT_EQ(orphan.GetRecipient(), rcp::ColourLibrary);
}

// A part made while a batch is carried out tells nothing upward until the batch ends, nor does
// anything below it; the part that holds it still does, and so does every part after the batch.
// Answers (Send) go up whatever made the part.
TEST(EnginePart, PartsMadeByTheBatchUnderWayTellNothingUntilItEnds) {
  Tree tree;
  CTestNode* made = nullptr;
  CTestNode* below = nullptr;
  tree.manager.GetDigest();
  {
    CEnginePart::CBatch batch;
    EXPECT_FALSE(tree.library[0]->MadeByThisBatch());
    made = tree.library[0]->AddChild(rcp::Colour, "new");
    below = made->AddChild(rcp::Colour, "below");
    EXPECT_TRUE(made->MadeByThisBatch());
    EXPECT_TRUE(below->MadeByThisBatch());
    made->UpdateProxy(cmd::GetLabel, CArg("new"));
    below->UpdateProxy(cmd::GetLabel, CArg("below"));
    EXPECT_TRUE(tree.root.notified.empty());
    // library 0 was there before the batch, so its report passes and is the single one so far.
    tree.library[0]->UpdateProxy(cmd::GetCount, CArg(3u));
    ASSERT_EQ(tree.root.notified.size(), 1u);
    EXPECT_EQ(tree.root.notified[0].GetCommand(), cmd::GetCount);
    // Called on the part itself, so the empty path does not matter: its kind matches and it
    // answers at once.
    made->Receive(Addressed(rcp::Colour, cmd::GetLabel, {}));
    EXPECT_EQ(tree.root.sent.size(), 1u);
    {
      // A batch within a batch: what the outer one made is not the inner one's.
      CEnginePart::CBatch inner;
      EXPECT_FALSE(made->MadeByThisBatch());
    }
    EXPECT_TRUE(made->MadeByThisBatch());
  }
  EXPECT_FALSE(made->MadeByThisBatch());
  below->UpdateProxy(cmd::GetLabel, CArg("below"));
  EXPECT_EQ(tree.root.notified.size(), 2u);
  // Made outside any batch, then told within a later one: told.
  CTestNode* outside = tree.library[1]->AddChild(rcp::Colour, "outside");
  // This batch lasts to the end of the test. outside was made before it and made belongs to a
  // batch that has ended, so both reports pass: 2 + 2 = 4.
  CEnginePart::CBatch later;
  outside->UpdateProxy(cmd::GetLabel, CArg("outside"));
  made->UpdateProxy(cmd::GetLabel, CArg("new"));
  EXPECT_EQ(tree.root.notified.size(), 4u);
}
