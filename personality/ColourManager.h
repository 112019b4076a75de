#pragma once
// The colour libraries on the engine thread (recipient 0): the ordinary libraries that commands
// address and label look-ups search, and the palettes, read once at start-up from the "Factory" and
// "User" folders of the common data folder's "Colours".
//
// Threads: everything belongs to the engine thread, except StringToColour, ColourToString and
// GetCountColours, which the manufacturer loading threads may call at any time. Every change to the
// lists or to a colour's label or value takes the manager's lock exclusively, those three take it
// shared; engine-thread reads need no lock, as the engine thread is the only writer.
#include <cstddef>
#include <filesystem>
#include <shared_mutex>
#include <string>
#include <vector>

#include "app/VersionFile.h"
#include "core/Colour.h"
#include "core/EnginePart.h"
#include "core/OwnedList.h"
#include "personality/ColourLibrary.h"

class CColourManager : public CEnginePart {
 public:
  // Largest colour file read or copied.
  static constexpr std::size_t c_max_file = 4u << 20;

  // The parent is the engine root (a CEngine passes itself); folders from CApp. Refreshes the
  // factory copy when its version record is out of date.
  explicit CColourManager(CEnginePart* engine);
  CColourManager(CEnginePart* engine, const std::filesystem::path& resources_shared,
                 const std::filesystem::path& common_data);
  // Clears the libraries, deletes the palettes (last first) and reports its release.
  ~CColourManager() override;

  void Receive(const CCmdItem& item) override;

  // Refreshes the factory copy unconditionally; false when any step failed (the version record is
  // then left as it was, so the next start tries again).
  bool CopyFilesToUserDirectory();
  // Refreshes only when the version record is missing or older than the program.
  void CopyToUserDir();
  // Reads the factory files, then the user files, adding to what is there.
  void Load();
  // Reads one file into the lists; a file that cannot be read is logged and contributes nothing.
  // False when the file could not be read.
  bool LoadFile(const std::filesystem::path& path);

  CEnginePart* GetEngine() const { return m_engine; }
  const std::filesystem::path& GetPathShipped() const { return m_path_shipped; }
  const std::filesystem::path& GetPathColours() const { return m_path_colours; }

  unsigned int GetCount() const { return static_cast<unsigned int>(m_libraries.size()); }
  CColourLibrary* GetItem(unsigned int index) const;
  CColourLibrary* GetItem(const std::string& label) const;
  int IndexOf(const CColourLibrary* library) const;

  CColourItem* GetItemColour(const std::string& label) const;
  CColourItem* GetItemColour(const CColour8& colour) const;
  unsigned int GetCountColours() const;

  // A colour's label (ignoring case) gives its value, else a colour code ("#RRGGBB", "0xRRGGBB")
  // gives its value, else opaque black. Safe on any thread.
  CColour8 StringToColour(const std::string& text) const;
  // The colour code "0xRRGGBB". Safe on any thread.
  std::string ColourToString(const CColour8& colour) const;

  unsigned int GetCountPalette() const { return static_cast<unsigned int>(m_palettes.size()); }
  CColourLibrary* GetItemPalette(unsigned int index) const;
  // The first palette with exactly `count` colours.
  CColourLibrary* GetPalette(unsigned int count) const;
  int IndexOfPalette(const CColourLibrary* palette) const;

  // Appends an empty library "Library01", "Library02", ...: the first label no library bears.
  void Add();
  void Clear();
  void Move(const CColourLibrary* library, int steps);

  bool GetModified() const;
  void SetModified(bool modified);

  void Notify(unsigned int code);

  std::shared_mutex& GetMutex() const { return m_mutex; }

 private:
  // Appends a new library to the libraries list or, for a palette, to the palettes list.
  CColourLibrary* AddLibrary(const std::string& label, bool palette);
  CColourItem* FindColour(const std::string& label) const;

  CEnginePart* m_engine;
  COwnedList<CColourLibrary> m_libraries;
  COwnedList<CColourLibrary> m_palettes;
  std::filesystem::path m_path_colours;
  std::filesystem::path m_path_shipped;
  CVersionFile m_version_file;
  bool m_modified = false;
  mutable std::shared_mutex m_mutex;
};
