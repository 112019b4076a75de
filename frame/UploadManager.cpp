/*
 * Runs one upload at a time and reports on it to the engine. An upload request writes the chosen
 * model to a file in the cache folder and starts a CUploadThread on it, together with any notes an
 * earlier request left. Codes queued through SynchronisedNotify wait under m_lock until OnClock
 * forwards them on the engine thread. OnClock also takes the error from a finished thread and
 * deletes it, which makes room for the next upload.
 */
#include "frame/UploadManager.h"

#include <SDL_mutex.h>

#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "app/Notify.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/SdlMutex.h"
#include "frame/Engine.h"
#include "frame/UploadThread.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"

CUploadManager::CUploadManager(CEngine* engine) : m_engine(engine) {
  m_lock = SDL_CreateMutex();
  // libcurl's global set-up ran once in main, before any thread; this is the engine thread.
  m_handle = curl_easy_init();
  Notify(NOTIFY_STATE);
}

// The thread goes first, since it was given the curl handle and may still take the lock; both must
// outlive it.
CUploadManager::~CUploadManager() {
  // Not under the lock: the thread may still be queuing a code while it winds down.
  delete m_thread;
  m_thread = nullptr;
  if (m_handle) curl_easy_cleanup(m_handle);
  if (m_lock) SDL_DestroyMutex(m_lock);
}

void CUploadManager::SetManagers() {
  if (m_engine) SetManagers(m_engine->GetPersonalityManager(), m_engine->GetOptions());
}

void CUploadManager::SetManagers(CPersManager* personality_manager, COptions* options) {
  m_personality_manager = personality_manager;
  m_options = options;
}

void CUploadManager::ClearManagers() {
  m_personality_manager = nullptr;
  m_options = nullptr;
}

unsigned CUploadManager::GetState() const {
  if (!m_handle) return c_state_no_handle;
  return m_thread ? c_state_uploading : c_state_idle;
}

// Without a running upload the progress is 1.0, the same as complete.
float CUploadManager::GetProgress() const { return m_thread ? m_thread->GetProgress() : 1.0f; }

std::string CUploadManager::CreateFilename() { return CUploadThread::CreateFilename(); }

void CUploadManager::Receive(const CCmdItem& item) {
  CCmdMacro answers;
  auto answer = [&item, &answers](const CArg& value) {
    CCmdItem reply = item;
    reply.SetArgument1(value);
    answers.Add(reply);
  };
  switch (item.GetCommand()) {
    case cmd::GetState: answer(CArg(GetState())); break;
    case cmd::ccGetError: answer(CArg(static_cast<unsigned>(m_error))); break;
    case cmd::ccGetProgress: answer(CArg(GetProgress())); break;
    case cmd::ccCancelUpload:
      // Only asks for the stop. The thread object stays, and the state remains uploading, until
      // OnClock finds it finished.
      if (m_thread) CUploadThread::Cancel();
      break;
    case cmd::ccAddChange:
      m_notes_user_name = item.GetArgument1().GetString();
      m_notes = item.GetArgument2().GetString();
      break;
    case cmd::ccUpload: {
      // The notes belong to this request only, whatever becomes of it.
      const std::string user_name = std::move(m_notes_user_name);
      const std::string notes = std::move(m_notes);
      m_notes_user_name.clear();
      m_notes.clear();
      if (!m_personality_manager) break;
      CPersManufacturer* manufacturer = m_personality_manager->GetItem(item.GetArgument1().GetString(), true);
      if (!manufacturer) break;
      Send(manufacturer, manufacturer->GetItem(item.GetArgument2().GetString()), user_name, notes);
      break;
    }
    default: break;
  }
  if (answers.GetCount() > 0) SendToEngine(answers);
}

void CUploadManager::Send(CPersManufacturer* manufacturer, CPersModel* model, const std::string& user_name,
                          const std::string& notes) {
  // A request made during an upload is dropped, not queued, and its notes are gone too, as Receive
  // has already emptied them.
  if (!manufacturer || m_thread) return;
  const std::filesystem::path folder = std::filesystem::path(CApp::GetPathApplicationData()) / "Cache";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);
  // One fixed name is enough: the check above keeps a second request from rewriting the copy while
  // a thread is using it.
  m_upload_file = (folder / "upload.xml").string();
  // Remove an earlier copy first, so a failed write cannot send a stale model.
  std::filesystem::remove(m_upload_file, ec);
  // Silent both ways: the entry exists only while the copy is written.
  CPersChange* entry = model && !notes.empty() ? model->AddChange(user_name, notes, -1, true) : nullptr;
  // The result is kept in a variable so that the temporary entry is removed whether or not the
  // write succeeded.
  const bool written = manufacturer->SaveToCustomPath(m_upload_file, model);
  if (entry) model->RemoveChange(entry, true);
  if (!written) {
    // Nothing is sent; the state notification makes the mirror fetch the error.
    CApp::Log("Upload", "The model could not be written for the upload: " + m_upload_file, 0);
    m_error = UPLOAD_ERROR_PREPARE;
    Notify(NOTIFY_STATE);
    return;
  }
  m_thread = new CUploadThread(this, m_handle, m_upload_file, m_options);
  Notify(NOTIFY_STATE);
}

// A code already waiting is not queued again: 3, 3, 5 between two clocks is forwarded as 3, 5.
void CUploadManager::SynchronisedNotify(unsigned code) {
  CSdlMutexGuard guard(m_lock);
  if (std::find(m_pending_codes.begin(), m_pending_codes.end(), code) == m_pending_codes.end())
    m_pending_codes.push_back(code);
}

// Codes not yet forwarded count as work, so this stays false until OnClock has delivered them.
bool CUploadManager::IsIdle() {
  CSdlMutexGuard guard(m_lock);
  return !m_thread && m_pending_codes.empty();
}

void CUploadManager::OnClock(float) {
  CSdlMutexGuard guard(m_lock);
  for (unsigned code : m_pending_codes) Notify(code);
  m_pending_codes.clear();
  if (m_thread && m_thread->GetFinished()) {
    // The error is read before the thread is deleted, and m_thread is null before the
    // notification, so a receiver asking for the state then gets idle and the final error.
    m_error = m_thread->GetError();
    delete m_thread;
    m_thread = nullptr;
    Notify(NOTIFY_STATE);
  }
}

void CUploadManager::SendToEngine(const CCmdMacro& macro) {
  if (m_engine) m_engine->Send(macro);
}

void CUploadManager::Notify(unsigned code) {
  CCmdItem item(rcp::UploadManager, cmd::Notify);
  item.SetArgument1(CArg(code));
  CCmdMacro macro;
  macro.Add(item);
  SendToEngine(macro);
}
