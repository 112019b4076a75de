#include "frame/Engine.h"

#include <SDL_thread.h>

#include <cstring>

#include "app/Notify.h"
#include "app/Schedular.h"
#include "core/Digest.h"
#include "core/SdlMutex.h"
#include "frame/Options.h"
#include "frame/UploadManager.h"
#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersManager.h"
#include "proxy/Proxy.h"

CEngine::CEngine(int argc, char** argv) : CEnginePart(nullptr, rcp::Engine) {
  m_mutex_up = SDL_CreateMutex();
  m_mutex_down = SDL_CreateMutex();
  for (int i = 0; i < argc; ++i) {
    if (!argv[i]) continue;
    if (std::strcmp(argv[i], "-count") == 0) g_flag_count = true;
    if (std::strcmp(argv[i], "-export") == 0) g_flag_rafin_export = true;
  }
  // Without both mutexes the queues cannot be shared: the engine then never starts.
  if (!m_mutex_up || !m_mutex_down) {
    CApp::Log("Engine", "Could not create the queue mutexes; the engine does not start", 0);
    return;
  }
  m_thread = SDL_CreateThread(&CEngine::ThreadHandler, "EngineThread", this);
  if (!m_thread) CApp::Log("Engine", std::string("Could not start the engine thread: ") + SDL_GetError(), 0);
}

CEngine::~CEngine() {
  Join();
  m_queue_up.clear();
  m_queue_down.clear();
  if (m_mutex_down) SDL_DestroyMutex(m_mutex_down);
  if (m_mutex_up) SDL_DestroyMutex(m_mutex_up);
}

void CEngine::Join() {
  Stop();
  if (m_thread) SDL_WaitThread(m_thread, nullptr);
  m_thread = nullptr;
}

void CEngine::Receive(const CCmdMacro& macro) {
  CSdlMutexGuard guard(m_mutex_down);
  m_queue_down.push_back(macro);
}

void CEngine::Send(const CCmdMacro& macro) {
  CSdlMutexGuard guard(m_mutex_up);
  m_queue_up.push_back(macro);
}

void CEngine::NotifyUpwards(const CCmdItem& item) {
  CCmdMacro macro;
  macro.Add(item);
  Send(macro);
}

CDigest CEngine::CalculateDigest() const { return CHash().Get(); }

void CEngine::Notify(unsigned code) {
  CCmdItem item(rcp::Engine, cmd::Notify);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CEngine::Beep(TCmdCommand command) { NotifyUpwards(CCmdItem(rcp::Engine, command)); }

void CEngine::OnClockUi(float) {
  CSdlMutexGuard guard(m_mutex_up);
  bool delivered = false;
  while (!m_queue_up.empty()) {
    CCmdMacro macro = std::move(m_queue_up.front());
    m_queue_up.pop_front();
    if (!m_proxy) continue;
    m_proxy->SendToProxy(macro);
    delivered = true;
  }
  if (delivered) m_proxy->OnDrained();
}

void CEngine::SetProxy(CProxy* proxy) {
  CSdlMutexGuard guard(m_mutex_up);
  m_proxy = proxy;
}

bool CEngine::Fetch(CCmdMacro& macro) {
  CSdlMutexGuard guard(m_mutex_down);
  if (m_queue_down.empty()) return false;
  macro = std::move(m_queue_down.front());
  m_queue_down.pop_front();
  return true;
}

bool CEngine::ReceiveEmpty() {
  CSdlMutexGuard guard(m_mutex_down);
  return m_queue_down.empty();
}

CCmdMacro CEngine::ReceivePop() {
  CSdlMutexGuard guard(m_mutex_down);
  if (m_queue_down.empty()) return CCmdMacro();
  CCmdMacro macro = std::move(m_queue_down.front());
  m_queue_down.pop_front();
  return macro;
}

void CEngine::GetCommands() {
  CCmdMacro macro;
  while (Fetch(macro)) {
    for (unsigned i = 0; i < macro.GetCount(); ++i) {
      const CCmdItem item = macro.GetItem(i);
      ++m_count_items;
      Route(item);
    }
  }
}

void CEngine::Route(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient <= rcp::Colour) {
    if (CColourManager* colours = m_colour_manager.load()) colours->Receive(item);
  } else if (rcp::InPersonalityTree(recepient)) {
    if (CPersManager* personalities = m_personality_manager.load()) personalities->Receive(item);
  } else if (recepient == rcp::Options) {
    if (COptions* options = m_options.load()) options->Receive(item);
  } else if (recepient == rcp::Engine) {
    Process(item);
  } else if (recepient == rcp::UploadManager) {
    if (CUploadManager* uploads = m_upload_manager.load()) uploads->Receive(item);
  }
}

void CEngine::Process(const CCmdItem& item) {
  const TCmdCommand command = item.GetCommand();
  if (command == cmd::ccBeepSuccess || command == cmd::ccBeepPositive) Beep(command);
}

void CEngine::OnClock(float seconds) {
  GetCommands();
  if (CPersManager* personalities = m_personality_manager.load()) personalities->OnClock();
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->OnClock(seconds);
  ++m_count_ticks;
}

int CEngine::ThreadHandler(void* engine) {
  if (engine) static_cast<CEngine*>(engine)->Execute();
  return 0;
}

void CEngine::Execute() {
  CSchedular pacer(static_cast<float>(g_hertz_engine));
  Create();
  Load();
  m_ticking = !m_stop.load();
  while (!m_stop.load()) {
    pacer.Pre();
    OnClock(pacer.GetDelta());
    pacer.Post();
  }
  m_ticking = false;
  if (COptions* options = m_options.load()) options->SaveIfModified();
  if (CPersManager* personalities = m_personality_manager.load(); personalities && !personalities->SaveAtQuit())
    m_save_failed = true;
  Close();
}

void CEngine::Create() {
  m_colour_manager = new CColourManager(this);
  m_gobo_manager = new CGoboManager(this);
  m_personality_manager = new CPersManager(this);
  {
    std::lock_guard<std::mutex> guard(m_options_mutex);
    m_options = new COptions(this);
  }
  m_upload_manager = new CUploadManager(this);
  m_personality_manager.load()->SetManagers(m_colour_manager.load(), m_gobo_manager.load());
  m_upload_manager.load()->SetManagers();
}

void CEngine::Load() {
  if (COptions* options = m_options.load()) options->SetManagers(this);
  if (CColourManager* colours = m_colour_manager.load()) colours->Load();
  if (CGoboManager* gobos = m_gobo_manager.load()) gobos->Load();
  if (CPersManager* personalities = m_personality_manager.load()) {
    personalities->Load();
    if (g_flag_rafin_export) personalities->ExportRafinFactory();
  }
}

void CEngine::Close() {
  if (CPersManager* personalities = m_personality_manager.load()) personalities->ClearManagers();
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->ClearManagers();
  delete m_personality_manager.exchange(nullptr);
  delete m_colour_manager.exchange(nullptr);
  delete m_gobo_manager.exchange(nullptr);
  COptions* options = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_options_mutex);
    options = m_options.exchange(nullptr);
  }
  delete options;
  delete m_upload_manager.exchange(nullptr);
}

TScreenSize CEngine::GetScreenSize() const {
  std::lock_guard<std::mutex> guard(m_options_mutex);
  COptions* options = m_options.load();
  return options ? options->GetScreenSize() : SCREEN_FULL_SCREEN;
}

bool CEngine::GetEnableSounds() const {
  // Locked like the screen size: the engine thread may be deleting the options.
  std::lock_guard<std::mutex> guard(m_options_mutex);
  COptions* options = m_options.load();
  return options ? options->GetEnableSounds() : true;
}

CColourManager* CEngine::GetColourManager() const { return m_stop.load() ? nullptr : m_colour_manager.load(); }

CGoboManager* CEngine::GetGoboManager() const { return m_stop.load() ? nullptr : m_gobo_manager.load(); }

CPersManager* CEngine::GetPersonalityManager() const {
  return m_stop.load() ? nullptr : m_personality_manager.load();
}

CUploadManager* CEngine::GetUploadManager() const { return m_stop.load() ? nullptr : m_upload_manager.load(); }

void CEngine::SetAllManagers() {
  if (CPersManager* personalities = m_personality_manager.load())
    personalities->SetManagers(m_colour_manager.load(), m_gobo_manager.load());
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->SetManagers();
}

void CEngine::ClearAllManagers() {
  if (CPersManager* personalities = m_personality_manager.load()) personalities->ClearManagers();
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->ClearManagers();
}
