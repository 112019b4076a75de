#pragma once
// The fonts: the font files of the shared resources folder "fonts", listed once at start-up and
// opened by name and point size the first time an area asks, then kept open until the end, or
// until a screen that opened them for its own painting hides and no area holds them any more.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// One font file opened at one size; a null handle when SDL2_ttf could not open it.
class CFont {
 public:
  CFont(const std::filesystem::path& path, unsigned int size);
  // Read from the file's bytes, kept while the font is open (the file is not read again for each
  // glyph or table); from the file itself when there are none.
  CFont(const std::filesystem::path& path, unsigned int size, std::shared_ptr<const std::string> bytes);
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  TTF_Font* GetHandle() const { return m_handle; }
  unsigned int GetSize() const { return m_size; }
  // The file name up to its last '.', the whole name without one.
  const std::string& GetLabel() const { return m_label; }
  bool operator==(const CFont& other) const;
  bool operator!=(const CFont& other) const { return !(*this == other); }

 private:
  std::shared_ptr<const std::string> m_bytes;  // outlives the handle, which reads from it
  TTF_Font* m_handle = nullptr;
  std::filesystem::path m_path;
  std::string m_label;  // worked out once: every area's font lookup compares it
  unsigned int m_size;
};

class CFontManager {
 public:
  // The program's one font manager (the frame's font manager static).
  static CFontManager& Instance();
  // Changes whenever any font closes, so what is kept per font handle can tell a handle reused.
  static unsigned int GetGeneration();
  // The handles closed since that generation, which becomes the current one; false when too many
  // closed since to tell which: then nothing kept per handle can be trusted.
  static bool GetClosedSince(unsigned int& generation, std::vector<TTF_Font*>& closed);
  CFontManager();
  ~CFontManager();
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;

  // Lists the font files of the shared resources' "fonts" folder again, or of the given folder:
  // the ".fon" files, then ".ttf", then ".otf", each group sorted by file name. Fonts opened
  // earlier stay open and keep being returned.
  void Load();
  void Load(const std::filesystem::path& folder);

  // The font of that name (the file's label, ignoring case) at that size, opened on first request;
  // null when no file has that name or the file could not be opened (that answer is kept too).
  // Valid while held, or until CloseUnheld: a caller that keeps the handle holds it.
  TTF_Font* GetFont(const std::string& name, unsigned int size);
  // As GetFont, the font then held until ReleaseFont (once per hold); null is neither held nor released.
  TTF_Font* HoldFont(const std::string& name, unsigned int size);
  void ReleaseFont(TTF_Font* font);
  // The font's line height at that size (0 without the font), remembered after the font closes. A
  // size not open is opened only to measure and closed again: fitting a caption tries sizes it never draws.
  unsigned int GetLineSkip(const std::string& name, unsigned int size);

  // How many fonts were opened so far: a mark to close, later, what was opened after it.
  unsigned long GetCountOpened() const { return m_count_opened; }
  // Closes the fonts opened since the mark that nothing holds; returns how many were closed.
  unsigned int CloseUnheld(unsigned long since);
  unsigned int GetCountOpen() const { return static_cast<unsigned int>(m_fonts.size()); }
  // The program's font manager while it lives, else null (areas left at the program's end).
  static CFontManager* Alive();

  unsigned int GetCountAvailable() const { return static_cast<unsigned int>(m_available.size()); }
  // The file name of the listed font file at that index; empty beyond the end.
  std::string GetItemAvailable(unsigned int index) const;
  // The index of the first listed file whose label is the name (ignoring case), or -1.
  int IndexOf(const std::string& name) const;

 private:
  struct TOpen {
    std::unique_ptr<CFont> font;
    unsigned int holds;
    unsigned long opened;  // its place in the order of opening
  };
  // The open font of that name and size, or null; Find opens it when it is not open yet.
  TOpen* FindOpen(const std::string& name, unsigned int size);
  TOpen* Find(const std::string& name, unsigned int size);
  // The file's bytes, shared by its open sizes and read again once none is open; null when unreadable.
  std::shared_ptr<const std::string> BytesOf(const std::filesystem::path& path);

  std::vector<std::filesystem::path> m_available;
  std::vector<TOpen> m_fonts;  // in the order they were opened
  unsigned long m_count_opened = 0;
  // The files' bytes by path, shared by their open sizes.
  std::map<std::filesystem::path, std::weak_ptr<const std::string>> m_files;
  struct TLineSkip {
    std::string label;  // as first asked for; matched ignoring case
    unsigned int size;
    unsigned int skip;
  };
  std::vector<TLineSkip> m_line_skips;
};
