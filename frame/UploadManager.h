#pragma once
// The engine side of the model upload (recipient 92): writes one model of a user manufacturer to
// "Cache/upload.xml" of the application data folder and sends it on an upload thread, reporting
// state and progress upward. At most one upload runs at a time.
#include <curl/curl.h>

#include <string>
#include <vector>

#include "app/UploadError.h"

struct SDL_mutex;
class CCmdItem;
class CCmdMacro;
class CEngine;
class COptions;
class CPersManager;
class CPersManufacturer;
class CPersModel;
class CUploadThread;

class CUploadManager {
 public:
  // Upload states as answered to "GetState".
  static constexpr unsigned c_state_no_handle = 0;
  static constexpr unsigned c_state_idle = 1;
  static constexpr unsigned c_state_uploading = 2;

  explicit CUploadManager(CEngine* engine);
  // Cancels a running upload and waits for it.
  ~CUploadManager();
  CUploadManager(const CUploadManager&) = delete;
  CUploadManager& operator=(const CUploadManager&) = delete;

  // Takes the personality manager and the options from the engine; ClearManagers forgets them.
  void SetManagers();
  void SetManagers(CPersManager* personality_manager, COptions* options);
  void ClearManagers();
  void Receive(const CCmdItem& item);
  // Writes the model (all models when it is null) and starts the transfer; nothing for a null
  // manufacturer or while an upload runs. A model that cannot be written ends the upload at once
  // with UPLOAD_ERROR_PREPARE. Change notes go into the copy sent only: the model's own change log
  // gains the entry from the user interface once the upload succeeded.
  void Send(CPersManufacturer* manufacturer, CPersModel* model, const std::string& user_name = std::string(),
            const std::string& notes = std::string());
  // Upload thread: queues a notification code (once) for the next tick.
  void SynchronisedNotify(unsigned code);
  // Engine thread, every tick: sends the queued codes and collects a finished upload.
  void OnClock(float seconds);
  // Engine thread: no upload under way and no notification waiting for a tick.
  bool IsIdle();

  unsigned GetState() const;
  // The running upload's share sent, or 1 when none runs.
  float GetProgress() const;
  TUploadError GetError() const { return m_error; }
  std::string GetUploadFile() const { return m_upload_file; }
  static std::string CreateFilename();
  void SendToEngine(const CCmdMacro& macro);

 private:
  void Notify(unsigned code);

  CEngine* m_engine;
  CPersManager* m_personality_manager = nullptr;
  CURL* m_handle = nullptr;
  std::string m_upload_file;
  // The change notes that came with the next upload request, as user name and notes.
  std::string m_notes_user_name;
  std::string m_notes;
  CUploadThread* m_thread = nullptr;
  std::vector<unsigned> m_pending_codes;
  SDL_mutex* m_lock = nullptr;
  TUploadError m_error = UPLOAD_ERROR_NONE;
  COptions* m_options = nullptr;
};
