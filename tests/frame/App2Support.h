#pragma once
// A started application object for tests (dummy drivers, temporary home), a root area that records
// every call it gets, and helpers that push SDL events.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CmdItem.h"
#include "frame/App2.h"
#include "ui/Area.h"

namespace app2_test {

// Every call the tree routes to it, as text; may refuse to quit and may paint a colour. It places
// itself at the rectangle and joins its parent (shown with it); without a parent it shows itself.
class CRecorder : public CArea2 {
 public:
  CRecorder(CArea2* parent, const CRect& rect, std::vector<std::string>* log, std::string name = "root");

  void MouseDown(long finger, const CPoint& point, TMouseButton button, bool& handled) override;
  void MouseMove(long finger, const CPoint& point) override;
  void MouseUp(long finger, const CPoint& point, bool& handled) override;
  void MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled) override;
  void MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled) override;
  void MouseWheel(long finger, const CPoint& point, int amount, bool& handled) override;
  void DragDrop(long finger, const CPoint& point, CArea2* from, bool& handled) override;
  TPointerType DragOver(const CPoint& point, CArea2* from, bool& handled) override;
  void Gesture(const CPoint& point, bool& handled) override;
  void KeyDown(int key, bool& handled) override;
  void KeyUp(int key, bool& handled) override;
  void Timer(float seconds) override;

  void SetColour(const CColour8& colour) { SetColourBrush(colour); }
  bool veto = false;
  TPointerType drag_pointer = POINTER_HAND;
  int timers = 0;
  // Called after a key press, a user event or an exit is recorded: what the program would do then.
  std::function<void(int key)> on_key;
  std::function<void(int code)> on_user;
  std::function<void()> on_exit;

 protected:
  void OnExit(bool& refuse) override;
  void OnUserEvent(int code, bool& handled) override;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

// A root area the stand-in parts made: its size and the proxy root it was given.
struct TRootMade {
  unsigned width = 0;
  unsigned height = 0;
  CProxyBuilder* proxy = nullptr;
};
// Parts whose root is a plain visible area of the window's size, noted in `made`, and no clipboard.
TApp2Parts StandInParts(std::vector<TRootMade>* made = nullptr);

// The engine's and the loop's rates of the tests: ten times the program's, so that frames and
// ticks take milliseconds. StartApp runs its application at them.
constexpr uint32_t c_test_engine_hertz = 400;
constexpr float c_test_frames_per_second = 250.0f;

// A fresh home folder of its own (so no options or logs of an earlier start are seen).
void NewHome();
// Starts the application object, from the build folder, in a fresh home unless told, with the
// given parts (the stand-in ones unless given) and command-line switches at the tests' rates; the
// program's rates are back once it is deleted.
std::unique_ptr<CApp2> StartApp(bool fresh_home = true, TApp2Parts parts = StandInParts(),
                                const std::vector<std::string>& switches = {});
// Puts the time in milliseconds that the application's input code reads (100000 after StartApp).
void SetTicks(CApp2& app, uint64_t ticks);
// Empties SDL's queue (the dummy audio driver queues a device event at start).
void FlushEvents();

void PushKey(bool down, int key, uint16_t modifiers);
void PushMouseButton(bool down, int x, int y, int button = SDL_BUTTON_LEFT);
void PushMouseMotion(int x, int y);
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y);
void PushUserEvent(int code);
void PushQuit();

CRect Rect(int left, int top, int width, int height);

// The program's data folder in the test's home, and every log file in it, joined.
std::filesystem::path ApplicationData();
std::string ReadLogs();
// The application's window pixel, as its renderer holds it.
uint32_t WindowPixel(const CApp2& app, int x, int y);

// Whether nothing the frames wait for can come any more: the engine rests with every answer handed
// over, and no input is kept.
bool NothingToCome(const CApp2& app);

// Runs frames until the condition holds. The engine thread answers in its own time, however long a
// loaded machine makes that: false only once the condition has stayed false through frames with
// nothing to come.
template <typename Condition>
bool FramesUntil(CApp2& app, Condition condition) {
  constexpr int c_quiet_frames = 20;
  for (int quiet = 0; quiet < c_quiet_frames; quiet = NothingToCome(app) ? quiet + 1 : 0) {
    app.Frame();
    if (condition()) return true;
    SDL_Delay(2);
  }
  return condition();
}

// Hands the records to the engine as one batch and runs frames until it has carried them out.
bool CarryOut(CApp2& app, const std::vector<CCmdItem>& items);
// A record that adds the user manufacturer `label`.
CCmdItem AddManufacturer(const std::string& label);

}  // namespace app2_test
