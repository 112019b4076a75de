#pragma once
// The user's settings on the engine thread, and the options file "options.xml" of the application
// data folder that alone stores them. Changes are reported upward as "Notify" records; gets are
// answered with a copy of the request holding the value in argument 1.
#include <atomic>
#include <mutex>
#include <string>

#include "app/BaseOptions.h"

namespace pugi {
class xml_node;
}
class CCmdItem;
class CCmdMacro;
class CEngine;

class COptions : public CBaseOptions {
 public:
  static constexpr const char* c_default_language = "English";
  static constexpr const char* c_filename = "options.xml";
  // The longest stored text read back, in bytes.
  static constexpr std::size_t c_max_text = 2048;
  // The names an unreadable file is kept under are numbered below this.
  static constexpr unsigned c_max_kept = 1000;

  // Defaults (modified); the file is read only by SetManagers or Load.
  explicit COptions(CEngine* engine);
  // Writes the file once more, so it is always written at shutdown.
  ~COptions() override;

  void Reset();
  // Reads the options file; a missing or malformed file leaves the values as they are. A file that
  // is there but cannot be read as options, or anything else under its name (a named pipe, a
  // folder, a device, a link that leads nowhere), is kept as "options.xml.bad" (numbered when that
  // name is taken; logged), so the next save does not silently destroy it.
  void Load();
  void LoadOptions(const pugi::xml_node& options);
  // Writes the file (owner-only permissions: it holds the upload login). A failed write is logged
  // and leaves the options modified.
  void Save();
  void SaveIfModified();
  void SetManagers(CEngine* engine);
  void Receive(const CCmdItem& item);

  void SetLanguage(const std::string& language);
  void SetUserName(const std::string& user_name);
  void SetScreenSize(TScreenSize size);
  void SetCheckUpdates(bool on);
  void SetCheckData(bool on);
  void SetEnableKeyboard(bool on);
  void SetEnableSounds(bool on);
  void SetLastCheckUpdate(const CDate& date);
  void SetModified(bool modified);

  bool GetModified() const { return m_modified; }
  bool GetCheckData() const { return m_check_data; }
  bool GetCheckUpdates() const { return m_check_updates; }
  bool GetEnableKeyboard() const { return m_enable_keyboard; }
  // Any thread (the engine's getter).
  bool GetEnableSounds() const { return m_enable_sounds.load(); }
  // Any thread (the upload thread reads the upload address).
  std::string GetUrlSyncServer() const;
  std::string GetUrlUploadServer() const;
  // Engine thread, like the setters.
  std::string GetPathColours() const;
  std::string GetPathGlyphs() const;
  std::string GetPathFixtures() const;
  std::string GetFilename() const { return m_filename; }

  void Send(const CCmdMacro& macro);
  void Notify(unsigned code);

  // The built-in addresses: the "sync_url" and "upload_url" settings of the defaults file, which
  // $BRAKFELD_SYNC_URL and $BRAKFELD_UPLOAD_URL override.
  static std::string DefaultUrlSyncServer();
  static std::string DefaultUrlUploadServer();

 private:
  void MarkModified();
  void KeepUnreadableFile(const std::string& reason);
  // The sound output's enable flag (read by the user-interface thread when it plays).
  static void PassEnableSounds(bool on);
  // Selects the language read from the file in the language manager, when there is one.
  static void SelectLanguage(const std::string& language);

  std::string m_path_colours;
  std::string m_path_glyphs;
  std::string m_path_fixtures;
  mutable std::mutex m_url_mutex;
  std::string m_url_sync_server;
  std::string m_url_upload_server;
  bool m_enable_keyboard = true;
  bool m_check_updates = true;
  bool m_check_data = true;
  std::atomic<bool> m_enable_sounds{true};
  bool m_modified = false;
  CEngine* m_engine;
  std::string m_filename;
};
