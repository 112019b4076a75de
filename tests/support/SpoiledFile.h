#pragma once
// A library file spoiled while the program runs (or before it starts), as another program or the
// file system would spoil it, and a look for its bytes afterwards.
//
//   support::SpoiledFile spoiled(user / "Acme.xml", support::Spoil::Unreadable);
//   ... the program opens, saves, renames or removes what the file held ...
//   EXPECT_TRUE(spoiled.KeptIn(user));   // its bytes are still in a file there, in place or aside
#include <filesystem>
#include <string>

namespace support {

enum class Spoil {
  // Permissions taken away; for a process that reads past them (root), the file is put into a
  // folder of its own name instead, which no reader takes for a file.
  Unreadable,
  // Cut short to half its length, as an editor's save that did not finish leaves it.
  Damaged,
  // Unlinked.
  Vanished,
  // Another entry in its place, its bytes kept outside the folder until healed: a named pipe no
  // program writes to, an empty folder, a link to itself.
  Pipe,
  Folder,
  LinkLoop,
};

// Every way, in order.
inline constexpr Spoil c_spoils[] = {Spoil::Unreadable, Spoil::Damaged, Spoil::Vanished,
                                     Spoil::Pipe,       Spoil::Folder,  Spoil::LinkLoop};

const char* SpoilName(Spoil how);

class SpoiledFile {
 public:
  SpoiledFile(const std::filesystem::path& path, Spoil how);
  ~SpoiledFile();
  SpoiledFile(const SpoiledFile&) = delete;
  SpoiledFile& operator=(const SpoiledFile&) = delete;

  // What it holds now, as a reader that could read it would find: the cut bytes of a damaged file,
  // the whole of an unreadable one, nothing of a vanished one, the bytes kept aside of one replaced.
  const std::string& Bytes() const { return m_bytes; }
  // An unreadable file is readable again where it lies (its permissions back, or taken out of its
  // folder), a replaced one is back in its place; nothing for the others.
  void Heal();
  // Whether a file below `folder`, under any name, holds Bytes() exactly (made readable to look);
  // for a vanished file, whether nothing lies at its path; for a replaced one, whether the entry in
  // its place is still there, at its path or put aside beside it, and nothing else took its name.
  bool KeptIn(const std::filesystem::path& folder) const;
  // Whether the spoiling replaced the file with an entry of another kind.
  bool Replaced() const { return m_how == Spoil::Pipe || m_how == Spoil::Folder || m_how == Spoil::LinkLoop; }
  // Whether the unreadable file lies in a folder of its name (permissions do not bind here).
  bool Folded() const { return m_folded; }

 private:
  std::filesystem::path m_path;
  Spoil m_how;
  std::string m_bytes;
  // The unreadable file was put into a folder of its name.
  bool m_folded = false;
  // Where a replaced file's bytes wait, outside the folder.
  std::filesystem::path m_kept;
};

}  // namespace support
