#include "ui/Area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/OrlamoImage.h"
#include "ui/Texture.h"

namespace {

CRect Rect(int l, int t, int w, int h) {
  CRect r;
  r.Init(l, t, w, h);
  return r;
}

// An area that fills itself with a colour and records the calls that reach it.
class Probe : public CArea2 {
 public:
  Probe(CArea2* parent, const CRect& rect, CColour8 colour, std::vector<std::string>* log, std::string name)
      : CArea2(parent, rect), m_log(log), m_name(std::move(name)) {
    m_background = colour;
  }
  void MouseDown(long, const CPoint& p, TMouseButton, bool& handled) override {
    m_log->push_back(m_name + " down " + p.ToString());
    handled = true;
  }
  void KeyDown(int key, bool& handled) override {
    m_log->push_back(m_name + " key " + std::to_string(key));
    handled = m_consume;
  }
  bool m_veto = false;
  bool m_consume = false;
  int m_paints = 0;

 protected:
  void Paint(CTextureAdapter& view) override {
    ++m_paints;
    CArea2::Paint(view);
  }
  bool OnExit(bool&) override { return m_veto; }
  void OnUserEvent(int code, bool& handled) override {
    m_log->push_back(m_name + " user " + std::to_string(code));
    handled = m_consume;
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

struct Tree {
  std::vector<std::string> log;
  Probe* root = new Probe(nullptr, Rect(0, 0, 10, 8), CColour8(10, 10, 10, 255), &log, "root");
  Probe* left = new Probe(root, Rect(1, 1, 3, 2), CColour8(200, 0, 0, 255), &log, "left");
  Probe* right = new Probe(root, Rect(5, 4, 4, 3), CColour8(0, 200, 0, 255), &log, "right");
  Probe* inner = new Probe(right, Rect(1, 1, 2, 1), CColour8(0, 0, 200, 255), &log, "inner");
  ~Tree() { delete root; }
};

TEST(AreaTest, PaintsOnlyWhatIsInvalidatedWithEverythingInsideIt) {
  Tree tree;
  COrlamoImage picture(10, 8);
  CTextureAdapter view(picture);
  ASSERT_TRUE(tree.root->GetInvalidatedRecursive());
  tree.root->PaintRecursive(view, CPoint(0, 0), false);
  EXPECT_FALSE(tree.root->GetInvalidatedRecursive());
  EXPECT_EQ(picture.GetPixel(0u, 0u), CColour8(10, 10, 10, 255));
  EXPECT_EQ(picture.GetPixel(1u, 1u), CColour8(200, 0, 0, 255));
  EXPECT_EQ(picture.GetPixel(6u, 5u), CColour8(0, 0, 200, 255));
  EXPECT_EQ(picture.GetPixel(5u, 4u), CColour8(0, 200, 0, 255));

  // Only the right area and what lies inside it repaint; rows outside it are not written.
  picture.Fill(CColour8(1, 1, 1, 255));
  view.ResetWrittenRows();
  tree.right->Invalidate();
  tree.root->PaintRecursive(view, CPoint(0, 0), false);
  EXPECT_EQ(tree.root->m_paints, 1);
  EXPECT_EQ(tree.left->m_paints, 1);
  EXPECT_EQ(tree.right->m_paints, 2);
  EXPECT_EQ(tree.inner->m_paints, 2);
  EXPECT_EQ(picture.GetPixel(0u, 0u), CColour8(1, 1, 1, 255));
  EXPECT_EQ(picture.GetPixel(6u, 5u), CColour8(0, 0, 200, 255));
  unsigned int first = 0, count = 0;
  ASSERT_TRUE(view.GetWrittenRows(first, count));
  EXPECT_EQ(first, 4u);
  EXPECT_EQ(count, 3u);

  // Forced painting reaches every visible area; hidden ones neither paint nor count as waiting.
  tree.left->SetVisible(false);
  tree.root->PaintRecursive(view, CPoint(0, 0), true);
  EXPECT_EQ(tree.left->m_paints, 1);
  EXPECT_EQ(tree.root->m_paints, 2);
  tree.left->Invalidate();
  EXPECT_FALSE(tree.root->GetInvalidatedRecursive());
}

TEST(AreaTest, PointerCallsReachTheTopmostChildWithARelativePoint) {
  Tree tree;
  bool handled = false;
  tree.root->CArea2::MouseDown(0, CPoint(7, 6), MOUSE_BUTTON_LEFT, handled);
  tree.right->CArea2::MouseDown(0, CPoint(2, 1), MOUSE_BUTTON_LEFT, handled);
  ASSERT_EQ(tree.log.size(), 2u);
  EXPECT_EQ(tree.log[0], "right down 2:2");
  EXPECT_EQ(tree.log[1], "inner down 1:0");
  // Outside every child nothing is called.
  tree.log.clear();
  tree.root->CArea2::MouseDown(0, CPoint(0, 7), MOUSE_BUTTON_LEFT, handled);
  EXPECT_TRUE(tree.log.empty());
}

TEST(AreaTest, KeysAndUserEventsStopAtTheFirstHandler) {
  Tree tree;
  bool handled = false;
  tree.root->CArea2::KeyDown('q', handled);
  EXPECT_EQ(tree.log, (std::vector<std::string>{"right key 113", "left key 113"}));
  tree.log.clear();
  tree.right->m_consume = true;
  handled = false;
  tree.root->UserEvent(13, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(tree.log, (std::vector<std::string>{"inner user 13", "right user 13"}));
}

TEST(AreaTest, AnyAreaCanRefuseToQuit) {
  Tree tree;
  bool handled = false;
  EXPECT_FALSE(tree.root->Exit(handled));
  EXPECT_FALSE(handled);
  tree.inner->m_veto = true;
  EXPECT_TRUE(tree.root->Exit(handled));
  EXPECT_TRUE(handled);
}

std::vector<CArea2*> g_destroyed;
CArea2* g_dragged = nullptr;

TEST(AreaTest, DeletionIsReportedForTheAreaAndEverythingInsideIt) {
  CArea2::i_on_destroyed = [](CArea2* area) { g_destroyed.push_back(area); };
  CArea2::i_on_drag_start = [](CArea2* area) { g_dragged = area; };
  g_destroyed.clear();
  {
    Tree tree;
    tree.inner->BeginDrag();
    EXPECT_EQ(g_dragged, tree.inner);
    CArea2* right = tree.right;
    CArea2* inner = tree.inner;
    delete tree.right;
    EXPECT_EQ(g_destroyed, (std::vector<CArea2*>{inner, right}));
    EXPECT_EQ(tree.root->GetChildren().size(), 1u);
    g_destroyed.clear();
  }
  EXPECT_EQ(g_destroyed.size(), 2u);
  CArea2::i_on_destroyed = nullptr;
  CArea2::i_on_drag_start = nullptr;
}

}  // namespace
