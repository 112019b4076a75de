/*
 * Makes one file unusable in a chosen way and can tell later whether the spoiled state is still
 * there. The constructor reads the content into m_bytes before it touches anything, and notes in
 * m_folded or m_kept where it moved the file. Heal(), which the destructor also runs, reads those
 * notes to bring back an unreadable or replaced file; a damaged or vanished one stays as it is.
 */
#include "tests/support/SpoiledFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Files.h"

namespace support {

namespace fs = std::filesystem;

namespace {

// Whether this process can open the file for reading, whatever its permissions say.
bool Opens(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

const char* SpoilName(Spoil how) {
  switch (how) {
    case Spoil::Unreadable: return "unreadable";
    case Spoil::Damaged: return "damaged";
    case Spoil::Vanished: return "vanished";
    case Spoil::Pipe: return "pipe";
    case Spoil::Folder: return "folder";
    case Spoil::LinkLoop: return "link loop";
  }
  return "";
}

SpoiledFile::SpoiledFile(const fs::path& path, Spoil how) : m_path(path), m_how(how) {
  EXPECT_TRUE(files::ReadAll(path, m_bytes)) << path;
  std::error_code error;
  switch (how) {
    case Spoil::Unreadable:
      fs::permissions(path, fs::perms::none, error);
      // An actual open decides, because root reads a file whatever its mode bits say. When the
      // open fails, the permissions are enough and m_folded stays false.
      if (!Opens(path)) break;
      // Permissions do not bind here: a folder of the file's name holding it, which no reader opens
      // as the file and no writer replaces.
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, error);
      // The file has to leave its name before a folder can take it: a.xml becomes a.xml.folding,
      // the folder a.xml is made, and the file ends as a.xml/a.xml.
      fs::rename(path, fs::path(path.string() + ".folding"), error);
      fs::create_directory(path, error);
      fs::rename(fs::path(path.string() + ".folding"), path / path.filename(), error);
      m_folded = true;
      EXPECT_TRUE(fs::is_directory(path)) << error.message();
      break;
    case Spoil::Damaged:
      // m_bytes is cut together with the file, 101 bytes to 50, so that KeptIn() looks for the
      // damaged content and not the original.
      m_bytes.resize(m_bytes.size() / 2);
      EXPECT_TRUE(files::WriteAtomic(path, m_bytes));
      break;
    case Spoil::Vanished:
      m_bytes.clear();
      EXPECT_TRUE(fs::remove(path, error)) << error.message();
      break;
    case Spoil::Pipe:
    case Spoil::Folder:
    case Spoil::LinkLoop:
      // One level above the file's own folder, so a listing of that folder does not show it:
      // lib/user/a.xml waits as lib/a.xml.spoiled.
      m_kept = path.parent_path().parent_path() / (path.filename().string() + ".spoiled");
      fs::rename(path, m_kept, error);
      EXPECT_FALSE(error) << error.message();
      if (how == Spoil::Pipe) EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
      if (how == Spoil::Folder) EXPECT_TRUE(fs::create_directory(path, error)) << error.message();
      // The link's target is its own name, so following it never reaches a file.
      if (how == Spoil::LinkLoop) fs::create_symlink(path.filename(), path, error);
      EXPECT_FALSE(error) << error.message();
      break;
  }
}

SpoiledFile::~SpoiledFile() { Heal(); }

void SpoiledFile::Heal() {
  std::error_code error;
  if (Replaced()) {
    // An empty m_kept means the file is already back, which lets the destructor run after an
    // explicit Heal().
    if (m_kept.empty() || !fs::exists(m_kept, error)) return;
    // What took its place is gone, or was put aside: the file comes back either way.
    if (fs::symlink_status(m_path, error).type() != fs::file_type::not_found) fs::remove(m_path, error);
    fs::rename(m_kept, m_path, error);
    m_kept.clear();
    return;
  }
  if (m_how != Spoil::Unreadable) return;
  if (!m_folded) {
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write, error);
    return;
  }
  const fs::path inside = m_path / m_path.filename();
  // With no file inside, the folder is left alone and nothing is moved.
  if (!fs::exists(inside, error)) return;
  fs::rename(inside, fs::path(m_path.string() + ".folding"), error);
  fs::remove(m_path, error);
  fs::rename(fs::path(m_path.string() + ".folding"), m_path, error);
  m_folded = false;
}

bool SpoiledFile::KeptIn(const fs::path& folder) const {
  std::error_code error;
  if (m_how == Spoil::Vanished) return fs::symlink_status(m_path, error).type() == fs::file_type::not_found;
  if (Replaced()) {
    // The entry of its kind at its path, or beside it under a name that begins with its own.
    const fs::file_type kind = m_how == Spoil::Pipe     ? fs::file_type::fifo
                               : m_how == Spoil::Folder ? fs::file_type::directory
                                                        : fs::file_type::symlink;
    // The match is by prefix and kind: for a pipe at a.xml, a pipe named a.xml.old counts, a
    // regular file of that name does not.
    for (const auto& entry : fs::directory_iterator(m_path.parent_path(), error))
      if (entry.path().filename().string().rfind(m_path.filename().string(), 0) == 0 &&
          fs::symlink_status(entry.path(), error).type() == kind)
        return true;
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::error_code ignored;
    // A copy may still carry the permissions that made it unreadable, so the owner's read bit is
    // added before its bytes are compared. Content decides, not the name, so a renamed copy is
    // found too.
    fs::permissions(it->path(), fs::perms::owner_read, fs::perm_options::add, ignored);
    std::string bytes;
    if (files::ReadAll(it->path(), bytes) && bytes == m_bytes) return true;
  }
  return false;
}

}  // namespace support
