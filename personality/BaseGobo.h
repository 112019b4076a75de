#pragma once
// What the engine's and the interface's gobo catalogues share: the gobo with its lazily loaded
// picture, the library's prefix, notes and folder, the limits, and the reading of the folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/OrlamoImage.h"

namespace tvar {

// Path order of both catalogues: full path texts compared after ASCII upper-casing, each byte
// taken as a signed 8-bit value, a shorter prefix first.
bool OrlamoStlSortPathLT(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tvar

class CBaseGobo {
 public:
  CBaseGobo() = default;
  explicit CBaseGobo(const std::filesystem::path& path) : m_path(path) {}
  ~CBaseGobo();
  CBaseGobo(const CBaseGobo&) = delete;
  CBaseGobo& operator=(const CBaseGobo&) = delete;

  // The file name up to its last '.'; the whole name without one; empty for an empty path.
  std::string GetLabel() const;
  const std::filesystem::path& GetPath() const { return m_path; }
  // Reads the picture on the first call only, then hands out copies. A picture that cannot be read,
  // or declares more than c_image_max_size pixels a side, is logged once and stays empty.
  COrlamoImage GetImage();
  // Reads the picture now, whether or not it was read before.
  void Load();
  bool GetLoaded() const;
  // Drops a decoded picture, so the next GetImage reads it again. A picture that could not be read
  // stays marked read and empty: it is not tried again.
  void Unload();
  // The largest picture file read: a BMP of the largest sides allowed, four bytes a pixel, and room.
  static constexpr std::size_t c_max_picture_file = 128u << 20;
  // The sides a BMP, GIF (its largest frame), JPEG or PNG file declares, told by its content, not its
  // name; false for any other or a cut-short file, and for what is no regular file or is larger than
  // c_max_picture_file.
  static bool ReadPictureSize(const std::filesystem::path& path, uint32_t& width, uint32_t& height);
  // The same of a picture file's bytes.
  static bool ReadPictureSizeFromBytes(std::string_view bytes, uint32_t& width, uint32_t& height);

 private:
  void LoadLocked();

  std::filesystem::path m_path;
  COrlamoImage m_image;
  bool m_loaded = false;
  // A gobo reachable from more than one thread must not read its picture twice at once.
  mutable std::mutex m_image_mutex;
};

class CBaseGoboLibrary {
 public:
  static constexpr uint32_t c_max_gobo = 2048;
  // "library.txt" beyond this many bytes is not read; only its first two non-empty lines count.
  static constexpr std::size_t c_max_library_text = 64 * 1024;

  CBaseGoboLibrary() = default;
  virtual ~CBaseGoboLibrary() = default;
  CBaseGoboLibrary(const CBaseGoboLibrary&) = delete;
  CBaseGoboLibrary& operator=(const CBaseGoboLibrary&) = delete;

  // The folder name.
  std::string GetLabel() const { return m_path.filename().string(); }
  const std::string& GetPrefix() const { return m_prefix; }
  const std::string& GetNotes() const { return m_notes; }
  std::string GetPath() const { return m_path.string(); }
  void SetPath(const std::filesystem::path& path) { m_path = path; }
  void SetPrefix(const std::string& prefix) { m_prefix = prefix; }
  void SetNotes(const std::string& notes) { m_notes = notes; }

  // The counted lines of "<folder>/library.txt" (at most two, each reduced to its quoted value).
  // False when the file does not exist or is no regular file; an unreadable file gives no lines.
  static bool ReadLibraryText(const std::filesystem::path& folder, std::vector<std::string>& lines);
  // The "*.bmp", then "*.gif", then "*.jpg" files directly in the folder, each group in listing order.
  static std::vector<std::filesystem::path> ListImages(const std::filesystem::path& folder);

 protected:
  const std::filesystem::path& GetFolder() const { return m_path; }

 private:
  std::string m_notes;
  std::string m_prefix;
  std::filesystem::path m_path;
};

class CBaseGoboManager {
 public:
  static constexpr uint32_t c_max_library = 64;

  CBaseGoboManager() = default;
  virtual ~CBaseGoboManager() = default;
  CBaseGoboManager(const CBaseGoboManager&) = delete;
  CBaseGoboManager& operator=(const CBaseGoboManager&) = delete;

  // "glyphs/gobo" below the shared resources folder.
  static std::filesystem::path GetRootPath();
  // Every file and every sub-folder but ".svn" directly in the root, in path order.
  static std::vector<std::filesystem::path> ListLibraries(const std::filesystem::path& root);
  // Splits a tag at its first underscore: the prefix keeps the underscore (empty without one).
  static void SplitTag(const std::string& tag, std::string& prefix, std::string& label);
};
