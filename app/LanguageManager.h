#pragma once
// The user-interface languages: read from the language files, one selected, texts translated.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/VersionFile.h"
#include "core/Subject.h"

class CBaseOptions;

// Sees every text handed to the translator (tests check the language files against them); called on
// whichever thread translates, so it must be thread-safe itself.
class CTextRecorder {
 public:
  virtual ~CTextRecorder() = default;
  virtual void Record(const std::string& text) = 0;
};

// A subject: it reports a new list (3) after loading and a new selection (0); nothing in this
// program observes it, screens follow the options instead.
class CLanguageManager : public CSubject {
 public:
  // Folders from CApp (shared resources and common data).
  explicit CLanguageManager(bool sandbox);
  CLanguageManager(bool sandbox, const std::filesystem::path& resources_shared,
                   const std::filesystem::path& common_data);
  ~CLanguageManager() override;
  CLanguageManager(const CLanguageManager&) = delete;
  CLanguageManager& operator=(const CLanguageManager&) = delete;

  // Keeps the engine's options (the frame passes CEngine::GetOptions(); the services know only
  // their shared base).
  virtual void SetManagers(CBaseOptions* options) { m_options = options; }

  unsigned GetCount() const { return static_cast<unsigned>(m_languages.size()); }
  CLanguage* GetItem(unsigned index) const;
  CLanguage* GetItem(const std::string& label) const;
  unsigned IndexOf(const CLanguage* language) const;

  // Selection; safe to use from the user-interface and the engine thread.
  virtual void SetSelected(const std::string& label);
  std::string GetSelected() const;
  bool IsSelected(const CLanguage* language) const;

  std::string Translate(const std::string& text, bool upper) const;
  // Null stops the recording; the recorder must outlive its use here.
  void SetRecorder(CTextRecorder* recorder) { m_recorder.store(recorder); }
  static bool SortLT(const CLanguage* a, const CLanguage* b) { return *a < *b; }

  // Refreshes the copy of the shipped files; false when any step failed (the version file is then
  // left as it was, so the next start tries again).
  bool CopyLanguagesToUserDirectory();
  void CopyToUserDir();
  void Load();
  void LoadCommon(const std::filesystem::path& base);
  void LoadSandbox(const std::filesystem::path& base);
  void LoadFile(const std::filesystem::path& path);
  // Logs (and returns) one line for every phrase a language lacks that another one has.
  std::vector<std::string> CrossCheck() const;

  // Largest language file read or copied.
  static constexpr std::size_t c_max_file = 16u << 20;

 private:
  void DeleteLanguages();

  std::filesystem::path m_resources;
  std::filesystem::path m_common;
  CVersionFile m_version_file;
  std::vector<CLanguage*> m_languages;
  std::atomic<CLanguage*> m_selected{nullptr};
  std::atomic<CTextRecorder*> m_recorder{nullptr};
  CBaseOptions* m_options = nullptr;
  bool m_sandbox;
};
