#pragma once
// A recording area for the tree's tests: every hook that reaches it is logged as
// "<name> <hook> <x:y>", the hooks named in `takes` claim their event, and paints, lay-outs and
// visibility changes are counted.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/Area.h"

namespace area_test {

using Log = std::vector<std::string>;

const CColour8 c_sentinel(1, 2, 3, 255);
const CColour8 c_grey(90, 90, 90, 255);
const CColour8 c_red(200, 0, 0, 255);
const CColour8 c_green(0, 200, 0, 255);
const CColour8 c_blue(0, 0, 200, 255);

inline CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

class Probe : public CArea2 {
 public:
  Probe(CArea2* parent, std::string name, Log* log, const CRect& rect = Rect(0, 0, 100, 100))
      : CArea2(parent, static_cast<unsigned>(rect.GetWidth()), static_cast<unsigned>(rect.GetHeight())),
        m_name(std::move(name)),
        m_log(log) {
    SetClassName(m_name);
    SetRect(rect);
  }
  ~Probe() override {
    if (on_destroyed) on_destroyed();
  }

  // Hooks that set the handled flag: down, up, click, dblclick, wheel, drop, over, gesture, key,
  // keyup, user, exit (refuses to quit).
  std::set<std::string> takes;
  TPointerType over_answer = POINTER_HAND;
  int paints = 0;
  int resizes = 0;
  int visibles = 0;
  int timers = 0;
  std::function<void(CTexture&)> on_paint;
  std::function<void(CArea2*, TModalResult)> on_close;
  std::function<void()> on_click;
  std::function<void()> on_up;
  std::function<void()> on_timer;
  std::function<void()> on_destroyed;

  using CArea2::SetModalResult;

 protected:
  void OnMouseDown(const CPoint& p, TMouseButton, bool& handled) override { Hook("down", p, handled); }
  void OnMouseMove(const CPoint& p) override { Record("move", p); }
  void OnMouseUp(const CPoint& p, bool& handled) override {
    Hook("up", p, handled);
    if (on_up) on_up();  // last: the handler may delete this area
  }
  void OnMouseDblClick(const CPoint& p, TMouseButton, bool& handled) override { Hook("dblclick", p, handled); }
  void OnMouseClick(const CPoint& p, TMouseButton, bool& handled) override {
    Hook("click", p, handled);
    if (on_click) on_click();  // last: the handler may delete this area
  }
  void OnMouseWheel(const CPoint& p, int, bool& handled) override { Hook("wheel", p, handled); }
  void OnDragDrop(const CPoint& p, CArea2*, bool& handled) override { Hook("drop", p, handled); }
  TPointerType OnDragOver(const CPoint& p, CArea2* dragged, bool& handled) override {
    Hook("over", p, handled);
    return handled ? over_answer : CArea2::OnDragOver(p, dragged, handled);
  }
  void OnGesture(const CPoint& p, bool& handled) override { Hook("gesture", p, handled); }
  void OnKeyDown(int key, bool& handled) override { Hook("key", CPoint(key, 0), handled); }
  void OnKeyUp(int key, bool& handled) override { Hook("keyup", CPoint(key, 0), handled); }
  void OnUserEvent(int code, bool& handled) override { Hook("user", CPoint(code, 0), handled); }
  void OnExit(bool& veto) override { Hook("exit", CPoint(), veto); }
  void OnTimer(float) override {
    ++timers;
    if (on_timer) on_timer();  // last: the handler may delete this area
  }
  void OnResize() override { ++resizes; }
  void OnVisible() override { ++visibles; }
  void OnPaint(CTexture& view) override {
    ++paints;
    if (on_paint) on_paint(view);
  }
  void OnClose(CArea2* popup, TModalResult result) override {
    if (m_log) m_log->push_back(m_name + " close " + std::to_string(result));
    if (on_close) on_close(popup, result);
  }

 private:
  void Record(const std::string& hook, const CPoint& p) {
    if (m_log) m_log->push_back(m_name + " " + hook + " " + p.ToString());
  }
  void Hook(const std::string& hook, const CPoint& p, bool& handled) {
    Record(hook, p);
    if (takes.count(hook)) handled = true;
  }

  std::string m_name;
  Log* m_log;
};

}  // namespace area_test
