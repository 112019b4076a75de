/*
 * Sends one local file to an FTP server on its own thread and turns libcurl's result into the
 * program's upload errors. The constructor gathers address and file and then starts the thread;
 * Execute runs at most one Transfer and publishes the error, then the finished flag, through
 * atomics. While libcurl works, ProgressBar carries progress out and the shared cancel flag in.
 * The curl handle is borrowed, so it must stay valid until the destructor has waited for the
 * thread.
 */
#include "frame/UploadThread.h"

#include <SDL_thread.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <random>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Files.h"
#include "frame/Options.h"
#include "frame/UploadManager.h"

std::atomic<int> CUploadThread::i_cancel{0};
std::atomic<long long> CUploadThread::i_max_send_speed{0};

namespace {

constexpr const char* c_upload_log_source = "Upload";

// Libcurl results that mean a server was found but never answered.
bool IsConnectFailure(CURLcode code) { return code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT; }

// Libcurl results that mean the server's name gave no address.
bool IsResolveFailure(CURLcode code) { return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY; }

// NaN counts as a change even against NaN, so such a progress value is still stored and notified.
bool Differs(float a, float b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Sets up one handle the same safe way for every request to the upload server.
void SetCommonOptions(CURL* handle, const std::string& url, char* error_buffer) {
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // An address with another scheme makes the request fail inside libcurl, which Transfer then
  // reports as UPLOAD_ERROR_TRANSFER.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  // Keeps libcurl from using signals for its timeouts, which must not happen off the main thread.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, CUploadThread::c_connect_timeout);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
  // Transfer tests the first character to choose between this text and curl_easy_strerror, so the
  // buffer must not start out with stack garbage.
  error_buffer[0] = '\0';
}

}  // namespace

CUploadThread::CUploadThread(CUploadManager* manager, CURL* handle, const std::string& path, COptions* options)
    : m_manager(manager), m_handle(handle), m_path(path) {
  // The flag is static and stays set after a cancel; left at 1, it would abort this upload at its
  // first progress callback.
  i_cancel = 0;
  if (options) {
    m_url = options->GetUrlUploadServer();
    m_have_url = true;
  }
  // Opened here, on the engine thread: as a regular file only, so that nothing put in its place (a
  // named pipe) holds the engine.
  std::string reason;
  m_file = files::OpenRegularStream(m_path, reason);
  if (!m_file) CApp::Log(c_upload_log_source, "Cannot read the upload file " + m_path + ": " + reason, 0);
  // Started last, because Execute reads the address and the file without a lock. It starts even
  // without a file, and Execute then ends with UPLOAD_ERROR_PREPARE.
  m_thread = SDL_CreateThread(&CUploadThread::ThreadHandler, "UploadThread", this);
  if (!m_thread) {
    CApp::Log(c_upload_log_source, std::string("Could not start the upload thread: ") + SDL_GetError(), 0);
    m_error = UPLOAD_ERROR_PREPARE;
    // No Execute will ever set this, so it is set here; otherwise whoever polls GetFinished would
    // wait forever.
    m_finished = true;
  }
}

CUploadThread::~CUploadThread() {
  // Set before the wait, so that ProgressBar stops a running transfer instead of the wait lasting
  // for the whole file. The file is closed only afterwards, since libcurl reads from it until
  // then.
  i_cancel = 1;
  if (m_thread) SDL_WaitThread(m_thread, nullptr);
  if (m_file) std::fclose(m_file);
}

int CUploadThread::ThreadHandler(void* data) {
  if (data) static_cast<CUploadThread*>(data)->Execute();
  return 0;
}

std::string CUploadThread::CreateFilename() {
  static std::mutex mutex;
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::random_device{}() ^ std::chrono::system_clock::now().time_since_epoch().count()));
  // Both bounds are inclusive: 0 gives 'a' and 24 gives 'y', so eight draws allow 25^8 names,
  // about 152 billion.
  std::uniform_int_distribution<int> letter(0, 24);
  std::string name;
  std::lock_guard<std::mutex> guard(mutex);
  for (int i = 0; i < 8; ++i) name += static_cast<char>('a' + letter(generator));
  return name + ".xml";
}

void CUploadThread::SetProgress(float progress) {
  if (!Differs(progress, m_progress.load())) return;
  m_progress = progress;
  if (m_manager) m_manager->SynchronisedNotify(NOTIFY_PROGRESS);
}

void CUploadThread::WrapperProgress(void* thread, float progress) {
  if (thread) static_cast<CUploadThread*>(thread)->SetProgress(progress);
}

int CUploadThread::ProgressBar(void* data, curl_off_t, curl_off_t, curl_off_t upload_total, curl_off_t upload_now) {
  auto* self = static_cast<CUploadThread*>(data);
  // With 512 of 1024 bytes sent this is 0.5; while libcurl knows no total it stays 0, which avoids
  // a division by zero.
  float p = upload_total > 0 ? static_cast<float>(static_cast<double>(upload_now) / static_cast<double>(upload_total))
                             : 0.0f;
  self->SetProgress(p);
  // Any value but 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Transfer recognises
  // as a cancel.
  return i_cancel.load();
}

void CUploadThread::Execute() {
  TUploadError error = UPLOAD_ERROR_PREPARE;
  if (m_handle && m_file && m_have_url) {
    const std::string temporary = c_temporary_prefix + CreateFilename();
    error = Transfer(temporary, CreateFilename());
  }
  // The error is stored before the flag, so a thread that sees GetFinished true also reads the
  // final error.
  m_error = error;
  m_finished = true;
}

TUploadError CUploadThread::Transfer(const std::string& temporary, const std::string& final_name) {
  const std::string& directory_url = m_url;
  // The name is joined on as it is, so the configured address has to end in a slash.
  const std::string url = directory_url + temporary;
  if (m_progress.load() != 0.0f) {
    m_progress = 0.0f;
    if (m_manager) m_manager->SynchronisedNotify(NOTIFY_PROGRESS);
  }
  // The size of the file opened, not of whatever bears its name now.
  struct stat status {};
  if (::fstat(::fileno(m_file), &status) != 0) {
    CApp::Log(c_upload_log_source, "Cannot read the upload file", 0);
    return UPLOAD_ERROR_PREPARE;
  }
  std::rewind(m_file);

  curl_slist* commands = curl_slist_append(nullptr, ("RNFR " + temporary).c_str());
  commands = curl_slist_append(commands, ("RNTO " + final_name).c_str());
  char error_text[CURL_ERROR_SIZE];
  // Drops the options of an earlier transfer on this handle, including its pointers to a former
  // thread object and file, but keeps open connections for reuse.
  curl_easy_reset(m_handle);
  SetCommonOptions(m_handle, url, error_text);
  curl_easy_setopt(m_handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(m_handle, CURLOPT_POSTQUOTE, commands);
  // With no read function set, libcurl calls fread on this pointer, starting where the rewind put
  // it.
  curl_easy_setopt(m_handle, CURLOPT_READDATA, m_file);
  curl_easy_setopt(m_handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(status.st_size));
  curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &CUploadThread::ProgressBar);
  curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
  if (long long speed = i_max_send_speed.load(); speed > 0)
    curl_easy_setopt(m_handle, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(speed));
  const CURLcode result = curl_easy_perform(m_handle);
  // The handle outlives this call and libcurl does not copy the list, so the pointer is taken out
  // before the list is freed.
  curl_easy_setopt(m_handle, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(commands);

  if (result == CURLE_OK) return UPLOAD_ERROR_NONE;
  const bool cancelled = result == CURLE_ABORTED_BY_CALLBACK && i_cancel.load() != 0;
  if (!cancelled)
    CApp::Log(c_upload_log_source,
              "Upload failed (" + std::to_string(result) + "): " +
                  (error_text[0] ? std::string(error_text) : std::string(curl_easy_strerror(result))),
              0);
  // A stopped transfer or a refused rename leaves the temporary file on the server.
  if (cancelled || result == CURLE_QUOTE_ERROR || result == CURLE_PARTIAL_FILE || result == CURLE_SEND_ERROR)
    DeleteRemote(directory_url, temporary);
  // A cancel answers like a success and is not logged; only i_cancel still tells the two apart.
  if (cancelled) return UPLOAD_ERROR_NONE;
  if (IsResolveFailure(result)) return UPLOAD_ERROR_RESOLVE;
  if (IsConnectFailure(result)) return UPLOAD_ERROR_CONNECT;
  if (result == CURLE_LOGIN_DENIED) return UPLOAD_ERROR_LOGIN;
  return UPLOAD_ERROR_TRANSFER;
}

void CUploadThread::DeleteRemote(const std::string& directory_url, const std::string& name) {
  CURL* handle = curl_easy_init();
  if (!handle) return;
  char error_text[CURL_ERROR_SIZE];
  SetCommonOptions(handle, directory_url, error_text);
  curl_slist* commands = curl_slist_append(nullptr, ("DELE " + name).c_str());
  curl_easy_setopt(handle, CURLOPT_QUOTE, commands);
  // Asks for no directory listing, as only the command matters. No progress function is set on
  // this handle, so the cancel flag that led here does not stop it.
  curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  curl_easy_perform(handle);
  curl_easy_cleanup(handle);
  curl_slist_free_all(commands);
}
