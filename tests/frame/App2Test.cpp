// Start-up, the window, the main loop's painting and quitting, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/AudioOutManager.h"
#include "app/Context.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "core/XmlMemory.h"
#include "frame/Engine.h"
#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "tests/frame/App2Support.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

using namespace app2_test;
namespace fs = std::filesystem;

namespace {

TEST(App2Test, WritesTheOptionsFileAtExit) {
  {
    auto app = StartApp();
    app->PrepareLoop();
    app->Frame();
  }
  std::string text;
  ASSERT_TRUE(files::ReadAll(ApplicationData() / "options.xml", text));
  EXPECT_NE(text.find("<screen_size>XGA (1024x768)</screen_size>"), std::string::npos) << text;
}

// SDL's sound thread reads SDL's unlocked hint list as it starts, and making the window and the
// renderer adds to that list: the device the samples were made for is closed before them, and the
// first sound opens it again, after them.
TEST(App2Test, TheSoundDeviceIsClosedWhileTheWindowIsMadeAndTheFirstSoundOpensIt) {
  auto app = StartApp();
  CAudioOutManager* sounds = CApp2::GetAdioOutManager();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(sounds->IsOpen()) << "the dummy driver has a device";
  EXPECT_FALSE(sounds->IsDeviceOpen());
  ASSERT_NE(sounds->GetItem("positive"), nullptr);
  EXPECT_NE(sounds->GetItem("positive")->GetSample(), nullptr) << "made for the device before it closed";
  sounds->SetEnabled(true);
  EXPECT_TRUE(sounds->Play("positive"));
  EXPECT_TRUE(sounds->IsDeviceOpen());
}

// Whether the sound device was open as each renderer was made.
std::vector<bool> g_device_open_at_renderer;

SDL_Renderer* NotingRenderer(SDL_Window* window, int index, Uint32 flags) {
  const CAudioOutManager* sounds = CApp2::GetAdioOutManager();
  g_device_open_at_renderer.push_back(sounds && sounds->IsDeviceOpen());
  return SDL_CreateRenderer(window, index, flags);
}

// A change of screen size makes the window and the renderer again, after sounds have opened the
// device: it is closed while they are made too, and the next sound opens it again.
TEST(App2Test, AScreenSizeChangeClosesTheSoundDeviceWhileTheWindowIsMadeAgain) {
  auto app = StartApp();
  app->PrepareLoop();
  CAudioOutManager* sounds = CApp2::GetAdioOutManager();
  ASSERT_NE(sounds, nullptr);
  sounds->SetEnabled(true);
  ASSERT_TRUE(sounds->Play("positive"));
  ASSERT_TRUE(sounds->IsDeviceOpen());
  g_device_open_at_renderer.clear();
  app->i_create_renderer = &NotingRenderer;
  CApp2::RestartScreenResolution();
  EXPECT_TRUE(app->Frame());
  app->i_create_renderer = &SDL_CreateRenderer;
  ASSERT_FALSE(g_device_open_at_renderer.empty()) << "the frame made no renderer";
  EXPECT_EQ(std::count(g_device_open_at_renderer.begin(), g_device_open_at_renderer.end(), true), 0);
  EXPECT_TRUE(sounds->Play("positive"));
  EXPECT_TRUE(sounds->IsDeviceOpen());
}

SDL_Renderer* NoRenderer(SDL_Window*, int, Uint32) {
  SDL_SetError("no renderer in this test");
  return nullptr;
}

// A screen-size change that finds no renderer ends the program, but through the normal shutdown:
// the edits of the session and the options reach the disk, and the status is still 1.
TEST(App2Test, NoRendererAfterAScreenSizeChangeEndsTheProgramWithEverythingSaved) {
  std::string logs;
  {
    auto app = StartApp();
    app->PrepareLoop();
    CCmdItem add(rcp::PersManager, cmd::Add);
    add.SetArgument1(CArg(std::string("Mine")));
    CCmdItem model(rcp::PersManufacturer, cmd::Add);
    model.SetIndex(0u, 0);  // the only user manufacturer comes first
    model.SetArgument1(CArg(std::string("Spot")));
    CCmdItem name(rcp::Options, cmd::ccSetUserName);
    name.SetArgument1(CArg(std::string("Ann")));
    CCmdMacro edits;
    for (const CCmdItem& item : {add, model, name}) edits.Add(item);
    CApp2::GetEngine()->Receive(edits);
    ASSERT_TRUE(FramesUntil(*app, [] { return CApp2::GetEngine()->GetCountItems() >= 3; }));

    app->i_create_renderer = &NoRenderer;
    CApp2::RestartScreenResolution();
    EXPECT_FALSE(app->Frame());
    EXPECT_TRUE(app->GetQuit());
    EXPECT_EQ(app->GetExitStatus(), CApp2::c_exit_no_renderer);
    app->Loop();  // returns at once
  }
  std::string options;
  ASSERT_TRUE(files::ReadAll(ApplicationData() / "options.xml", options));
  EXPECT_NE(options.find("<username>Ann</username>"), std::string::npos) << options;
  const fs::path common = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Common";
  EXPECT_TRUE(fs::is_regular_file(common / "Personalities" / "User" / "Mine.xml"));
  logs = ReadLogs();
  for (const char* line : {"[App] Failed to create any type of renderer: 'no renderer in this test' exiting now...",
                           "[App] No renderer: the modified personalities and the options are saved before the "
                           "program ends"}) {
    EXPECT_NE(logs.find(line), std::string::npos) << line << "\n" << logs;
  }
}

// Without a display SDL falls back to a driver that draws into memory alone: the program says so and
// ends, instead of running on with a window nobody sees. One asked for by name (these tests' dummy
// driver) is what was wanted.
TEST(App2Test, WithoutADisplayToShowTheWindowOnTheProgramSaysSoAndEnds) {
  struct TSaved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<TSaved> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? value : "", value != nullptr});
    unsetenv(name);
  }
  int status = -1;
  {
    auto app = StartApp();
    EXPECT_TRUE(app->GetQuit());
    status = app->GetExitStatus();
    app->Loop();  // returns at once
  }
  for (const TSaved& each : saved)
    if (each.set) setenv(each.name, each.value.c_str(), 1);
  EXPECT_EQ(status, CApp2::c_exit_no_renderer);
  const std::string logs = ReadLogs();
  EXPECT_NE(logs.find("[App] No display to show the window on (SDL could open none and chose its \""), std::string::npos)
      << logs;
  // The dummy driver asked for by name shows the window as before.
  auto app = StartApp();
  EXPECT_FALSE(app->GetQuit());
}

// A quit whose save the User folder refuses keeps the edits in a recovery file of the program's own
// data folder, says where in the log, and ends with a status that is not 0. The folder is a regular
// file by then, which no save gets through, not even root's.
TEST(App2Test, EditsTheLibraryRefusesAtQuitAreKeptAsideAndTheStatusSaysSo) {
  {
    auto app = StartApp();
    app->PrepareLoop();
    CCmdItem add(rcp::PersManager, cmd::Add);
    add.SetArgument1(CArg(std::string("Mine")));
    CCmdItem model(rcp::PersManufacturer, cmd::Add);
    model.SetIndex(0u, 0);
    model.SetArgument1(CArg(std::string("Spot")));
    CCmdMacro edits;
    for (const CCmdItem& item : {add, model}) edits.Add(item);
    CApp2::GetEngine()->Receive(edits);
    ASSERT_TRUE(FramesUntil(*app, [] { return CApp2::GetEngine()->GetCountItems() >= 2; }));
    const fs::path user = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Common" / "Personalities" / "User";
    ASSERT_TRUE(fs::is_directory(user));
    std::error_code moved;
    fs::rename(user, user.parent_path() / "User moved away", moved);
    ASSERT_FALSE(moved) << moved.message();
    ASSERT_TRUE(files::WriteAtomic(user, "not a folder", "App2Test"));
    PushQuit();
    app->Loop();
    EXPECT_EQ(app->GetExitStatus(), CApp2::c_exit_unsaved);
  }
  std::vector<fs::path> kept;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(ApplicationData() / "Recovery", error))
    if (entry.is_regular_file()) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename(), "Mine.xml");
  std::string text;
  ASSERT_TRUE(files::ReadAll(kept[0], text));
  EXPECT_NE(text.find("label=\"Spot\""), std::string::npos) << text;
  const std::string logs = ReadLogs();
  EXPECT_NE(logs.find("Could not save \"Mine\"; its edits are kept in " + kept[0].string()), std::string::npos)
      << logs;
}

// A quit that runs out of memory for every save it tries (the library's file, the recovery file,
// the options) writes no file cut short: the log names the manufacturer whose edits are lost and
// why, and the status says so.
TEST(App2Test, EditsAQuitHasNoMemoryToSaveAreToldByNameAndTheStatusSaysSo) {
  fs::path mine;
  {
    auto app = StartApp();
    app->PrepareLoop();
    mine = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Common" / "Personalities" / "User" / "Mine.xml";
    ASSERT_TRUE(CarryOut(*app, {AddManufacturer("Mine")}));
    // From the engine's next batch on, every allocation of a document or of its text is refused.
    CApp2::GetEngine()->HoldForTest([] { xmlmemory::RefuseForTest(1, ~0u); });
    ASSERT_TRUE(CarryOut(*app, {CCmdItem(rcp::Engine, cmd::ccBeepSuccess)}));
    PushQuit();
    app->Loop();
    EXPECT_EQ(app->GetExitStatus(), CApp2::c_exit_unsaved);
  }
  EXPECT_FALSE(fs::exists(mine));
  const std::string logs = ReadLogs();
  for (const std::string& line : {"Failed to save " + mine.string() + ": not enough memory",
                                 std::string("Could not save \"Mine\" nor keep its edits in "),
                                 std::string(" (not enough memory); they are lost")})
    EXPECT_NE(logs.find(line), std::string::npos) << line << "\n" << logs;
}

// An edit the engine had no memory to take, still waiting when the quit comes, goes to the engine
// before it saves once it has the memory; one it still has no memory for is named in the log, and
// the status says an edit was not kept.
TEST(App2Test, AnEditWaitingForMemoryAtTheQuitIsSavedOrNamedAndTheStatusSaysSo) {
  const struct {
    const char* what;
    bool memory_at_quit;
  } cases[] = {{"memory again at the quit", true}, {"no memory at the quit", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path other;
    {
      auto app = StartApp();
      app->PrepareLoop();
      std::vector<std::string> log;
      auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
      CEngine* engine = CApp2::GetEngine();
      if (c.memory_at_quit) root->on_exit = [engine] { engine->RefuseReceiveForTest(0); };
      app->SetRootArea(root);
      other = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Common" / "Personalities" / "User" / "Other.xml";
      CCmdMacro edit;
      edit.Add(AddManufacturer("Other"));
      edit.AddUndo(CCmdItem(rcp::Engine, cmd::ccBeepSuccess));
      engine->RefuseReceiveForTest(~0u);
      CApp2::GetProxy()->SendToEngine(std::move(edit));
      ASSERT_TRUE(CApp2::GetProxy()->HoldsInput()) << "it waits";
      app->Frame();
      ASSERT_FALSE(fs::exists(other));
      PushQuit();
      app->Loop();
      engine->RefuseReceiveForTest(0);
      EXPECT_EQ(app->GetExitStatus(), c.memory_at_quit ? 0 : CApp2::c_exit_unsaved);
    }
    EXPECT_EQ(fs::exists(other), c.memory_at_quit);
    const std::string logs = ReadLogs();
    EXPECT_EQ(logs.find("At the quit the engine had no memory to take an edit (1 record(s), the first PersManager ") !=
                  std::string::npos,
              !c.memory_at_quit)
        << logs;
  }
}

// A step memory ran out for whose refusal never reached the history by the quit (its notice found
// no memory either) is named in the log as saved as far as it came, and the status says so.
TEST(App2Test, AStepWhoseRefusalTheHistoryNeverHeardIsNamedAtTheQuit) {
  {
    auto app = StartApp();
    app->PrepareLoop();
    CEngine* engine = CApp2::GetEngine();
    engine->RefuseForTest(1, ~0u);
    CCmdMacro edit;
    edit.Add(AddManufacturer("Other"));
    edit.AddUndo(CCmdItem(rcp::Engine, cmd::ccBeepSuccess));
    CApp2::GetProxy()->SendToEngine(std::move(edit));
    const uint32_t items = engine->GetCountItems();
    ASSERT_TRUE(FramesUntil(*app, [&] { return engine->GetCountItems() > items; }));
    EXPECT_TRUE(app->HoldsInput()) << "the step stays on its way";
    PushQuit();
    app->Loop();
    EXPECT_EQ(app->GetExitStatus(), CApp2::c_exit_unsaved);
    engine->RefuseForTest(0);
  }
  const std::string logs = ReadLogs();
  EXPECT_NE(logs.find("At the quit memory had run out for the batches "), std::string::npos) << logs;
  EXPECT_NE(logs.find("and the step among them was not undone: it is saved as far as it came"), std::string::npos)
      << logs;
}

// A start that runs out of memory as it builds the screens does not abort: it says so on standard
// error and in the log, ends with a status of its own, and what the engine wrote meanwhile (the
// factory export of "-export", the options as the engine ends) is whole.
TEST(App2Test, AStartWithoutTheMemoryForTheScreensEndsWithItsStatusAndAWholeExport) {
  TApp2Parts parts = StandInParts();
  parts.make_root = [](unsigned width, unsigned height, CProxyBuilder*) -> CArea2* {
    // Half built when memory runs out.
    const std::unique_ptr<CArea2> root = std::make_unique<CArea2>(nullptr, width, height);
    throw std::bad_alloc();
  };
  testing::internal::CaptureStderr();
  {
    auto app = StartApp(true, std::move(parts), {"-export"});
    EXPECT_TRUE(app->GetQuit());
    app->Loop();
    EXPECT_EQ(app->GetExitStatus(), CApp2::c_exit_short_of_memory);
  }
  g_flag_count = false;
  g_flag_rafin_export = false;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Memory ran out while the start built the screens (not enough memory); the program ends"),
            std::string::npos)
      << said;
  const std::string logs = ReadLogs();
  EXPECT_NE(logs.find("Memory ran out while the start built the screens (not enough memory); the program ends"),
            std::string::npos)
      << logs;
  std::string text;
  ASSERT_TRUE(files::ReadAll(ApplicationData() / "personalities.xml", text));
  EXPECT_NE(text.find("<manufacturer "), std::string::npos);
  EXPECT_NE(text.find("</personalities>"), std::string::npos) << "whole";
  ASSERT_TRUE(files::ReadAll(ApplicationData() / "options.xml", text));
  EXPECT_NE(text.find("</options>"), std::string::npos) << text;
}

TEST(App2Test, PaintsAndPresentsOnlyWhatIsInvalidated) {
  auto app = StartApp();
  std::vector<std::string> log;
  auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
  root->SetColour(CColour8(200, 0, 0, 255));
  auto* band = new CRecorder(root, Rect(0, 100, 1024, 10), &log, "band");
  band->SetColour(CColour8(0, 0, 200, 255));
  app->SetRootArea(root);
  app->PrepareLoop();
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 1u);
  EXPECT_EQ(WindowPixel(*app, 5, 105), CColour8(0, 0, 200, 255).GetUnsigned());
  EXPECT_EQ(WindowPixel(*app, 5, 300), CColour8(200, 0, 0, 255).GetUnsigned());

  // Idle frames tick the timer but neither copy nor present.
  const int timers = root->timers;
  for (int i = 0; i < 3; ++i) app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 1u);
  EXPECT_EQ(root->timers, timers + 3);

  // A change inside the band reaches the screen, and the rest of the picture stays.
  band->SetColour(CColour8(0, 200, 0, 255));
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 2u);
  EXPECT_EQ(WindowPixel(*app, 5, 105), CColour8(0, 200, 0, 255).GetUnsigned());
  EXPECT_EQ(WindowPixel(*app, 5, 300), CColour8(200, 0, 0, 255).GetUnsigned());
  EXPECT_EQ(WindowPixel(*app, 1023, 767), CColour8(200, 0, 0, 255).GetUnsigned());

  // While the application is in the background nothing ticks or paints.
  SDL_Event state{};
  state.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&state);
  EXPECT_TRUE(app->IsSuspended());
  band->SetColour(CColour8(1, 2, 3, 255));
  const int suspended_timers = root->timers;
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 2u);
  EXPECT_EQ(root->timers, suspended_timers);
  state.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&state);
  EXPECT_FALSE(app->IsSuspended());
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 3u);
  EXPECT_EQ(WindowPixel(*app, 5, 105), CColour8(1, 2, 3, 255).GetUnsigned());
}

TEST(App2Test, RowsTheTextureRefusedReachItInALaterFrame) {
  auto app = StartApp();
  std::vector<std::string> log;
  auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
  root->SetColour(CColour8(200, 0, 0, 255));
  app->SetRootArea(root);
  app->PrepareLoop();
  app->Frame();
  ASSERT_EQ(app->GetPresentCount(), 1u);
  auto* band = new CRecorder(root, Rect(0, 300, 1024, 10), &log, "band");
  band->SetColour(CColour8(0, 0, 200, 255));
  // Locked here, the texture refuses the frame's upload.
  ASSERT_TRUE(app->GetWindowTexture()->Lock());
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 1u);
  app->GetWindowTexture()->Unlock();
  // Nothing is invalidated any more; the painted rows go up all the same, once.
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 2u);
  EXPECT_EQ(WindowPixel(*app, 5, 305), CColour8(0, 0, 200, 255).GetUnsigned());
  EXPECT_EQ(WindowPixel(*app, 5, 295), CColour8(200, 0, 0, 255).GetUnsigned());
  app->Frame();
  EXPECT_EQ(app->GetPresentCount(), 2u);
}

// The root comes from the parts main hands in: at start and again at every restart, at the
// window's size and on the proxy root; a drag from the old root does not outlive it.
TEST(App2Test, TheRootIsMadeByThePartsAtStartAndAtEveryRestart) {
  std::vector<TRootMade> made;
  auto app = StartApp(true, StandInParts(&made));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].width, 1024u);
  EXPECT_EQ(made[0].height, 768u);
  ASSERT_NE(CApp2::GetProxy(), nullptr);
  EXPECT_EQ(made[0].proxy, CApp2::GetProxy());
  CArea2* first = app->GetRootArea();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 1024u);
  app->PrepareLoop();
  app->Frame();
  CApp2::DragStart(first);
  CApp2::RestartScreenResolution();
  app->Frame();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].width, 1024u);
  EXPECT_EQ(made[1].height, 768u);
  EXPECT_EQ(made[1].proxy, CApp2::GetProxy());
  EXPECT_NE(app->GetRootArea(), nullptr);
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
}

// Without a root the window and the loop still run, and a quit ends them.
TEST(App2Test, WithoutARootTheLoopRunsAndQuits) {
  auto app = StartApp(true, TApp2Parts{});
  EXPECT_EQ(app->GetRootArea(), nullptr);
  app->PrepareLoop();
  EXPECT_TRUE(app->Frame());
  PushMouseButton(true, 10, 10);
  PushMouseButton(false, 10, 10);
  PushKey(true, SDLK_a, 0);
  EXPECT_TRUE(app->Frame());
  PushQuit();
  app->Loop();
  EXPECT_TRUE(app->GetQuit());
  EXPECT_EQ(app->GetPresentCount(), 0u);
}

TEST(App2Test, AVetoedQuitKeepsTheLoopRunning) {
  auto app = StartApp();
  std::vector<std::string> log;
  auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
  root->veto = true;
  app->SetRootArea(root);
  app->PrepareLoop();
  PushQuit();
  EXPECT_TRUE(app->Frame());
  EXPECT_EQ(log, std::vector<std::string>{"root exit"});
  root->veto = false;
  PushQuit();
  EXPECT_FALSE(app->Frame());
  EXPECT_EQ(log, (std::vector<std::string>{"root exit", "root exit"}));
}

// Two applications one after the other in one process: what the first left half done (a restart
// and a resize asked for, Ctrl held, a drag begun, a click waiting for its double, the engine's and
// the loop's rates of its context) is not the second's.
TEST(App2Test, AnApplicationStartsFromNothingAnEarlierOneLeft) {
  const CPoint point(40, 40);
  {
    auto app = StartApp();
    EXPECT_EQ(CApp::GetHertzEngine(), c_test_engine_hertz);
    std::vector<std::string> log;
    auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
    app->SetRootArea(root);
    PushKey(true, SDLK_LCTRL, KMOD_LCTRL);
    app->PollEvents();
    ASSERT_TRUE(CApp2::GetCtrl());
    CApp2::DragStart(root);
    CApp2::RestartScreenResolution();
    CApp2::RestartScreenResolution(900, 700);
    EXPECT_FALSE(CApp2::IsDoubleClick(point));
  }
  EXPECT_EQ(CApp::GetHertzEngine(), g_hertz_engine);
  EXPECT_EQ(CApp::GetFramesPerSecond(), CContext::c_frames_per_second);
  // Between the two the calls answer as before any start-up.
  EXPECT_EQ(CApp2::Running(), nullptr);
  EXPECT_FALSE(CApp2::GetCtrl());
  EXPECT_EQ(CApp2::GetProxy(), nullptr);
  EXPECT_FALSE(toolkit::GetCtrl());
  auto app = StartApp();
  EXPECT_EQ(CApp2::Running(), app.get());
  EXPECT_FALSE(CApp2::GetCtrl());
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
  EXPECT_FALSE(CApp2::GetDragIsActive());
  EXPECT_FALSE(app->i_restart_screen_resolution);
  EXPECT_FALSE(app->i_resize_screen_resolution);
  EXPECT_FALSE(CApp2::IsDoubleClick(point)) << "the first click of an application is never a double";
}

// The area tree's window is the running application's: the modifier keys it polled, the main
// screen's restart, the textures resizing makes, and a drag; none of it once the application is gone.
TEST(App2Test, TheAreaTreesWindowIsTheApplications) {
  {
    auto app = StartApp();
    std::vector<std::string> log;
    auto* root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
    app->SetRootArea(root);
    app->PrepareLoop();
    PushKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
    app->PollEvents();
    EXPECT_TRUE(toolkit::GetShift());
    EXPECT_FALSE(toolkit::GetCtrl());
    toolkit::RestartScreenResolution();
    EXPECT_TRUE(app->i_restart_screen_resolution);
    const uint32_t counted = app->i_debug_counter;
    CTexture texture(app->i_renderer, 4, 4);
    EXPECT_TRUE(texture.Resize(8, 8, app->i_renderer));
    EXPECT_FALSE(texture.Resize(8, 8, app->i_renderer));
    EXPECT_EQ(app->i_debug_counter, counted + 1);
    toolkit::OnDragStart(root);
    EXPECT_EQ(CApp2::GetDragFromArea(), root);
  }
  EXPECT_FALSE(toolkit::HasWindow());
  EXPECT_FALSE(toolkit::GetShift());
}

TEST(App2Test, DeviceNamesAndPictureSuffixes) {
  struct Case {
    TiDevice device;
    const char* name;
    const char* suffix;
    const char* button;
  };
  const Case cases[] = {
      {DEVICE_IPHONE3, "iPhone3", "3", "3"}, {DEVICE_IPHONE5, "iPhone5", "5", "4"},
      {DEVICE_IPHONE6PLUS, "iPhone6plus", "p", "4"}, {static_cast<TiDevice>(5), "-", "", ""},
      {DEVICE_IPAD, "iPad", "", ""}, {DEVICE_IPAD_RETINA, "iPadRetina", "r", "r"},
      {DEVICE_DESKTOP, "Desktop", "", ""}, {DEVICE_UNKNOWN, "-", "0", "0"},
  };
  // Before start-up the kind is not known; the buttons' skins stay as named without a window.
  EXPECT_EQ(CApp2::AppendDevice("knob"), "knob0");
  EXPECT_EQ(toolkit::AppendDeviceForButton("knob"), "knob");
  auto app = StartApp();
  EXPECT_EQ(app->i_idevice, DEVICE_DESKTOP);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->i_idevice = c.device;
    EXPECT_EQ(CApp2::iDeviceToString(c.device), c.name);
    EXPECT_EQ(CApp2::AppendDevice("knob"), std::string("knob") + c.suffix);
    EXPECT_EQ(CApp2::AppendDeviceForButton("knob"), std::string("knob") + c.button);
    // The buttons ask the application's window.
    EXPECT_EQ(toolkit::AppendDeviceForButton("knob"), std::string("knob") + c.button);
  }
  EXPECT_EQ(CApp2::StringToiDevice("IPADRETINA"), DEVICE_IPAD_RETINA);
  EXPECT_EQ(CApp2::StringToiDevice("-"), DEVICE_UNKNOWN);
}

}  // namespace
