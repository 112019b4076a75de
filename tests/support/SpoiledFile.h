#pragma once
// A library file spoiled while the program runs, as another program or the file system would spoil
// it, and a look for its bytes afterwards.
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
};

const char* SpoilName(Spoil how);

class SpoiledFile {
 public:
  SpoiledFile(const std::filesystem::path& path, Spoil how);
  ~SpoiledFile();
  SpoiledFile(const SpoiledFile&) = delete;
  SpoiledFile& operator=(const SpoiledFile&) = delete;

  // What it holds now, as a reader that could read it would find: the cut bytes of a damaged file,
  // the whole of an unreadable one, nothing of a vanished one.
  const std::string& Bytes() const { return m_bytes; }
  // An unreadable file is readable again where it lies (its permissions back, or taken out of its
  // folder); nothing for the others.
  void Heal();
  // Whether a file below `folder`, under any name, holds Bytes() exactly (made readable to look);
  // for a vanished file, whether nothing lies at its path.
  bool KeptIn(const std::filesystem::path& folder) const;
  // Whether the unreadable file lies in a folder of its name (permissions do not bind here).
  bool Folded() const { return m_folded; }

 private:
  std::filesystem::path m_path;
  Spoil m_how;
  std::string m_bytes;
  // The unreadable file was put into a folder of its name.
  bool m_folded = false;
};

}  // namespace support
