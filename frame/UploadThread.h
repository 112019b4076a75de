#pragma once
// One FTP transfer of the upload file, on a thread of its own ("UploadThread"): stored under a
// temporary name, then renamed to its final name. Reports progress codes to its manager; its
// progress, finished flag and error are read by the engine thread.
#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "app/UploadError.h"

struct SDL_Thread;
class COptions;
class CUploadManager;

class CUploadThread {
 public:
  static constexpr const char* c_temporary_prefix = "while_uploading_";
  // Seconds allowed for reaching the server.
  static constexpr long c_connect_timeout = 15;

  // Clears the cancel request, takes the upload address from the options (here, so the thread never
  // reaches options that shutdown may already have deleted), opens the file and starts the thread.
  CUploadThread(CUploadManager* manager, CURL* handle, const std::string& path, COptions* options);
  // Requests a cancel, waits for the thread and closes the file.
  ~CUploadThread();
  CUploadThread(const CUploadThread&) = delete;
  CUploadThread& operator=(const CUploadThread&) = delete;

  float GetProgress() const { return m_progress.load(); }
  bool GetFinished() const { return m_finished.load(); }
  TUploadError GetError() const { return m_error.load(); }
  static void Cancel() { i_cancel = 1; }

  void OnProgress(float progress) { SetProgress(progress); }
  void SetProgress(float progress);
  static void WrapperProgress(void* thread, float progress);

  // Eight letters 'a' to 'y' and ".xml", drawn from one generator seeded once for the program.
  static std::string CreateFilename();

  // Bytes per second the transfer may send; 0 (the default) for no limit.
  static void SetMaxSendSpeed(long long bytes_per_second) { i_max_send_speed = bytes_per_second; }

  // The user's cancel request, shared by all uploads.
  static std::atomic<int> i_cancel;

 private:
  static int ThreadHandler(void* data);
  static int ProgressBar(void* data, curl_off_t download_total, curl_off_t download_now, curl_off_t upload_total,
                         curl_off_t upload_now);
  void Execute();
  TUploadError Transfer(const std::string& temporary, const std::string& final_name);
  // Removes the temporary file a stopped transfer left on the server; failures are ignored.
  void DeleteRemote(const std::string& directory_url, const std::string& name);

  std::string m_url;
  bool m_have_url = false;
  CUploadManager* m_manager;
  CURL* m_handle;
  std::FILE* m_file = nullptr;
  std::string m_path;
  std::atomic<float> m_progress{0.0f};
  SDL_Thread* m_thread = nullptr;
  std::atomic<bool> m_finished{false};
  std::atomic<TUploadError> m_error{UPLOAD_ERROR_NONE};

  static std::atomic<long long> i_max_send_speed;
};
