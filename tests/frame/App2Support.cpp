/*
 * Runs the application inside a test: it starts one in a home folder of its own, feeds it through
 * the SDL event queue and turns what its areas hear into lines of text. StartApp prepares the
 * environment, builds the application, stops its clock and empties the queue, so a test begins
 * with no leftover input. The push functions only queue events; nothing is heard until the
 * application polls, when a CRecorder in its area tree appends to the log the test handed in. That
 * log is borrowed and must outlive the recorder.
 */
#include "tests/frame/App2Support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Context.h"
#include "app/ProgramVersion.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "frame/Engine.h"
#include "tests/support/TempDir.h"

namespace app2_test {

namespace {
// Tells only whether an area was passed, so a drag from any source reads "area" in the log.
std::string Name(const CArea2* area) { return area ? "area" : "null"; }

// The tests' rates, given by a context made before the application (its engine thread and its
// pacer read them when it starts) and gone with it: the first base of TestApp.
class TestRates {
 public:
  TestRates() {
    m_context.hertz_engine.Give(c_test_engine_hertz);
    m_context.frames_per_second.Give(c_test_frames_per_second);
  }

 private:
  CContext m_context;
};

// Bases are built in the order listed and destroyed in reverse, so swapping the two would start
// the application before its rates are given.
class TestApp : private TestRates, public CApp2 {
 public:
  using CApp2::CApp2;
};
}  // namespace

// The lambda keeps the pointer, not a copy, so the vector must live as long as roots can be made;
// null means nobody wants the record.
TApp2Parts StandInParts(std::vector<TRootMade>* made) {
  TApp2Parts parts;
  parts.make_root = [made](unsigned width, unsigned height, CProxyBuilder* proxy) -> CArea2* {
    if (made) made->push_back(TRootMade{width, height, proxy});
    auto* root = new CArea2(nullptr, width, height);
    root->SetVisible(true);
    return root;
  };
  return parts;
}

CRecorder::CRecorder(CArea2* parent, const CRect& rect, std::vector<std::string>* log, std::string name)
    : CArea2(parent, static_cast<unsigned>(rect.GetWidth()), static_cast<unsigned>(rect.GetHeight())),
      m_log(log),
      m_name(std::move(name)) {
  // The base constructor takes only the size; the position comes from here. A recorder with a
  // parent adds itself, so callers must not add it again.
  SetRect(rect);
  if (parent) {
    parent->AddArea(this);
  } else {
    SetVisible(true);
  }
}

void CRecorder::MouseDown(long finger, const CPoint& point, TMouseButton button, bool&) {
  m_log->push_back(m_name + " down " + std::to_string(finger) + " " + point.ToString() + " " + std::to_string(button));
}

void CRecorder::MouseMove(long finger, const CPoint& point) {
  m_log->push_back(m_name + " move " + std::to_string(finger) + " " + point.ToString());
}

void CRecorder::MouseUp(long finger, const CPoint& point, bool& handled) {
  m_log->push_back(m_name + " up " + std::to_string(finger) + " " + point.ToString());
  handled = true;  // the click that follows must still be delivered
}

// The suffix shows the flag as it arrived. MouseUp sets its own flag to true, so a click logged
// without " handled" proves that it was given a fresh one.
void CRecorder::MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  m_log->push_back(m_name + " dblclick " + std::to_string(finger) + " " + point.ToString() + " " +
                   std::to_string(button) + (handled ? " handled" : ""));
}

void CRecorder::MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  m_log->push_back(m_name + " click " + std::to_string(finger) + " " + point.ToString() + " " +
                   std::to_string(button) + (handled ? " handled" : ""));
}

void CRecorder::MouseWheel(long finger, const CPoint& point, int amount, bool&) {
  m_log->push_back(m_name + " wheel " + std::to_string(finger) + " " + point.ToString() + " " + std::to_string(amount));
}

void CRecorder::DragDrop(long finger, const CPoint& point, CArea2* from, bool& handled) {
  m_log->push_back(m_name + " drop " + std::to_string(finger) + " " + point.ToString() + " " + Name(from) +
                   (handled ? " handled" : ""));
}

TPointerType CRecorder::DragOver(const CPoint& point, CArea2* from, bool&) {
  m_log->push_back(m_name + " over " + point.ToString() + " " + Name(from));
  return drag_pointer;
}

void CRecorder::Gesture(const CPoint& point, bool&) { m_log->push_back(m_name + " gesture " + point.ToString()); }

void CRecorder::KeyDown(int key, bool& handled) {
  m_log->push_back(m_name + " keydown " + std::to_string(key) + (handled ? " handled" : ""));
  // Runs after the line is logged, so whatever the callback logs comes behind the key.
  if (on_key) on_key(key);
}

void CRecorder::KeyUp(int key, bool& handled) {
  m_log->push_back(m_name + " keyup " + std::to_string(key) + (handled ? " handled" : ""));
}

// Counted rather than logged, because the tests compare whole logs and timer calls would add lines
// to them.
void CRecorder::Timer(float) { ++timers; }

void CRecorder::OnExit(bool& refuse) {
  m_log->push_back(m_name + " exit");
  // Only ever raises the refusal; one already set by the caller stays.
  if (veto) refuse = true;
  if (on_exit) on_exit();
}

void CRecorder::OnUserEvent(int code, bool& handled) {
  m_log->push_back(m_name + " user " + std::to_string(code));
  handled = true;
  if (on_user) on_user(code);
}

bool CarryOut(CApp2& app, const std::vector<CCmdItem>& items) {
  CEngine* engine = CApp2::GetEngine();
  // Read before the batch is sent, since the engine runs on its own thread and may count items at
  // once. With 7 counted and 2 to send, the wait ends at 9 or more.
  const uint32_t target = engine->GetCountItems() + static_cast<uint32_t>(items.size());
  CCmdMacro batch;
  for (const CCmdItem& item : items) batch.Add(item);
  return engine->Receive(batch) && FramesUntil(app, [&] { return engine->GetCountItems() >= target; });
}

CCmdItem AddManufacturer(const std::string& label) {
  CCmdItem add(rcp::PersManager, cmd::Add);
  add.SetArgument1(CArg(label));
  return add;
}

// Without an engine the answer is true at once, even if the application holds input.
bool NothingToCome(const CApp2& app) {
  CEngine* engine = CApp2::GetEngine();
  return !engine || (engine->IsResting() && engine->HasAnsweredAll() && engine->HasDelivered(engine->GetSequenceSent()) &&
                     !app.HoldsInput());
}

void NewHome() {
  static std::unique_ptr<support::TempDir> home;
  // Destroys the old folder before the new one is made; the assignment alone would build the new
  // one first.
  home.reset();
  home = std::make_unique<support::TempDir>("app-home");
  setenv("HOME", home->Path().c_str(), 1);
}

// Pass false for fresh_home to start on files that an earlier session or the test itself left in
// the current home.
std::unique_ptr<CApp2> StartApp(bool fresh_home, TApp2Parts parts, const std::vector<std::string>& switches) {
  if (fresh_home) NewHome();
  // A refused local port: the update check at start-up fails at once.
  setenv("BRAKFELD_UPDATE_URL", "http://127.0.0.1:9/versions.txt", 1);
  std::vector<std::string> arguments = {std::string(BRAKFELD_BINARY_DIR) + "/brakfeld"};
  arguments.insert(arguments.end(), switches.begin(), switches.end());
  std::vector<char*> argv;
  // Pointers are taken only once the list is complete, as a growing vector could move its strings.
  // The closing null is not counted in the argument count.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::unique_ptr<CApp2> app = std::make_unique<TestApp>(ProgramVersion(), static_cast<int>(arguments.size()),
                                                         argv.data(), std::string(), std::move(parts));
  SetTicks(*app, 100000);
  FlushEvents();
  return app;
}

// Time stands still at this value until the next call, so tests choose exact gaps such as 400 or
// 401 ms.
void SetTicks(CApp2& app, uint64_t ticks) {
  app.i_get_ticks = [ticks] { return ticks; };
}

void FlushEvents() {
  // Flushing removes only what is already queued, so pending system events are pumped in first.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void PushKey(bool down, int key, uint16_t modifiers) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  // The modifiers travel in the event alone; pushing it does not change SDL's own keyboard state.
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushMouseButton(bool down, int x, int y, int button) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<Uint8>(button);
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PushMouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  // SDL gives touch positions as fractions, not pixels: for pixel 100 a test passes 100 divided by
  // the display's width.
  event.tfinger.x = x;
  event.tfinger.y = y;
  SDL_PushEvent(&event);
}

void PushUserEvent(int code) { CApp::PostUserEvent(code); }

void PushQuit() { CApp2::ExitApplication(); }

CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

// Reads HOME on each call, so the path follows the latest NewHome; HOME must be set.
std::filesystem::path ApplicationData() {
  return std::filesystem::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Brakfeld";
}

std::string ReadLogs() {
  std::string all;
  std::error_code error;
  // A missing folder sets the error and yields no entries, so the result is empty. The order of
  // files is unspecified, so search the text rather than rely on sequence.
  for (const auto& entry : std::filesystem::directory_iterator(ApplicationData() / "Logs", error)) {
    std::string text;
    if (files::ReadAll(entry.path(), text)) all += text;
  }
  return all;
}

uint32_t WindowPixel(const CApp2& app, int x, int y) {
  uint32_t word = 0;
  SDL_Rect one{x, y, 1, 1};
  // In this format red is the lowest byte: the colour 40, 44, 52, 255 reads as 0xFF342C28. The
  // last argument is the row length, one pixel of 4 bytes. A failed read fails the test but still
  // returns.
  EXPECT_EQ(SDL_RenderReadPixels(app.i_renderer, &one, SDL_PIXELFORMAT_ABGR8888, &word, 4), 0) << SDL_GetError();
  return word;
}

}  // namespace app2_test
