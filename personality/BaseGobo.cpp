#include "personality/BaseGobo.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/App.h"
#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/TextHelpers.h"
#include "personality/GoboPictures.h"

namespace tvar {

bool OrlamoStlSortPathLT(const std::filesystem::path& a, const std::filesystem::path& b) {
  return CompareIgnoringCase(a.native(), b.native()) < 0;
}

}  // namespace tvar

CBaseGobo::~CBaseGobo() { CGoboPictures::Forget(this); }

std::string CBaseGobo::GetLabel() const {
  const std::string name = m_path.filename().string();
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

COrlamoImage CBaseGobo::GetImage() {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  if (!m_loaded) LoadLocked();
  return m_image;
}

void CBaseGobo::Load() {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  LoadLocked();
}

bool CBaseGobo::GetLoaded() const {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  return m_loaded;
}

void CBaseGobo::Unload() {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  if (m_image.GetWidth() == 0 || m_image.GetHeight() == 0) return;
  m_image = COrlamoImage();
  m_loaded = false;
}

// Libraries are folders users fill: a picture larger than a picture may be is refused from its
// header, before its pixels take memory, and a failed one stays empty without being read again. The
// file is read once, as a regular file only (nothing waited on), and the sides told are those of
// the bytes decoded.
void CBaseGobo::LoadLocked() {
  m_loaded = true;
  std::string bytes;
  std::string reason;
  if (!files::ReadAll(m_path, bytes, c_max_picture_file, &reason)) {
    CApp::Log("GoboLibrary", "Could not read the gobo picture \"" + m_path.string() + "\": " + reason + ".", 1);
    return;
  }
  uint32_t width = 0, height = 0;
  // The decoders go by the content, whatever the name: what has no size to read is not decoded.
  if (!ReadPictureSizeFromBytes(bytes, width, height)) {
    CApp::Log("GoboLibrary", "Could not load the gobo picture \"" + m_path.string() + "\".", 1);
    return;
  }
  if (width > c_image_max_size || height > c_image_max_size) {
    CApp::Log("GoboLibrary", "The gobo picture \"" + m_path.string() + "\" is " + std::to_string(width) + " x " +
                                 std::to_string(height) + ", more than " + std::to_string(c_image_max_size) +
                                 " pixels a side.",
              1);
    return;
  }
  COrlamoImage image;
  const bool gif = EqualsIgnoringCase(tvar::GetExtension(m_path.filename().string()), "gif");
  if (!image.LoadEncoded(bytes, gif, m_path.string()) || image.GetWidth() == 0 || image.GetHeight() == 0) {
    CApp::Log("GoboLibrary", "Could not load the gobo picture \"" + m_path.string() + "\".", 1);
    return;
  }
  m_image = std::move(image);
}

namespace {

uint32_t Little16(const unsigned char* b) { return b[0] | uint32_t{b[1]} << 8; }
uint32_t Little32(const unsigned char* b) { return Little16(b) | Little16(b + 2) << 16; }
uint32_t Big16(const unsigned char* b) { return uint32_t{b[0]} << 8 | b[1]; }

// Reads a picture file's bytes in order; a read past the end fails, as does every one after it.
class CByteReader {
 public:
  explicit CByteReader(std::string_view bytes) : m_bytes(bytes) {}
  bool Read(unsigned char* out, std::size_t count) {
    if (!m_good || m_at > m_bytes.size() || m_bytes.size() - m_at < count) return m_good = false;
    std::memcpy(out, m_bytes.data() + m_at, count);
    m_at += count;
    return true;
  }
  bool Get(unsigned char& out) { return Read(&out, 1); }
  // Past the end is allowed: the next read fails.
  void Seek(std::size_t at) { m_at = at; }
  void Skip(std::size_t count) { m_at = count > SIZE_MAX - m_at ? SIZE_MAX : m_at + count; }
  void Back() { m_at = m_at == 0 ? 0 : m_at - 1; }
  bool Good() const { return m_good; }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
  bool m_good = true;
};

// Walks the segments of a JPEG file to its frame header.
bool ReadJpegSize(CByteReader& in, uint32_t& width, uint32_t& height) {
  in.Seek(2);
  unsigned char b[7];
  while (in.Read(b, 2)) {
    if (b[0] != 0xFF) return false;
    const unsigned char marker = b[1];
    // Fill bytes, and markers that stand alone without a length.
    if (marker == 0xFF) {
      in.Back();
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (!in.Read(b, 2)) return false;
    const uint32_t length = Big16(b);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!in.Read(b, 5)) return false;
      height = Big16(b + 1);
      width = Big16(b + 3);
      return true;
    }
    in.Skip(length - 2);
  }
  return false;
}

// Walks the blocks of a GIF file: the screen's sides and those of every frame, the largest of
// each kind counting (a decoder allocates a frame by its own sides). False before any frame.
bool ReadGifSize(CByteReader& in, const unsigned char* header, uint32_t& width, uint32_t& height) {
  width = Little16(header + 6);
  height = Little16(header + 8);
  const unsigned char flags = header[10];
  in.Seek(13 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0));
  bool frame = false;
  unsigned char b[9];
  const auto skip_sub_blocks = [&in] {
    unsigned char size = 0;
    while (in.Get(size) && size != 0) in.Skip(size);
    return in.Good();
  };
  unsigned char introducer = 0;
  while (in.Get(introducer)) {
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      if (!in.Get(introducer) || !skip_sub_blocks()) break;
    } else if (introducer == 0x2C) {
      if (!in.Read(b, 9)) break;
      width = std::max(width, Little16(b + 4));
      height = std::max(height, Little16(b + 6));
      frame = true;
      if (b[8] & 0x80) in.Skip(3 * (2 << (b[8] & 7)));
      if (!in.Get(introducer) || !skip_sub_blocks()) break;
    } else {
      break;
    }
  }
  return frame;
}

}  // namespace

bool CBaseGobo::ReadPictureSize(const std::filesystem::path& path, uint32_t& width, uint32_t& height) {
  std::string bytes;
  return files::ReadAll(path, bytes, c_max_picture_file) && ReadPictureSizeFromBytes(bytes, width, height);
}

bool CBaseGobo::ReadPictureSizeFromBytes(std::string_view bytes, uint32_t& width, uint32_t& height) {
  CByteReader in(bytes);
  unsigned char b[26] = {};
  const std::size_t got = std::min(bytes.size(), sizeof b);
  in.Read(b, got);
  if (got >= 26 && b[0] == 'B' && b[1] == 'M') {
    // The old core header holds 16-bit sides; the later ones signed 32-bit, a negative height
    // meaning rows stored top down.
    if (Little32(b + 14) == 12) {
      width = Little16(b + 18);
      height = Little16(b + 20);
    } else {
      const auto w = static_cast<int32_t>(Little32(b + 18));
      const auto h = static_cast<int32_t>(Little32(b + 22));
      width = w < 0 ? 0u - static_cast<uint32_t>(w) : static_cast<uint32_t>(w);
      height = h < 0 ? 0u - static_cast<uint32_t>(h) : static_cast<uint32_t>(h);
    }
    return true;
  }
  if (got >= 13 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8') return ReadGifSize(in, b, width, height);
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 24 && std::equal(png, png + 8, b)) {
    if (!std::equal(b + 12, b + 16, "IHDR")) return false;
    width = Big16(b + 16) << 16 | Big16(b + 18);
    height = Big16(b + 20) << 16 | Big16(b + 22);
    return true;
  }
  if (got >= 2 && b[0] == 0xFF && b[1] == 0xD8) return ReadJpegSize(in, width, height);
  return false;
}

bool CBaseGoboLibrary::ReadLibraryText(const std::filesystem::path& folder, std::vector<std::string>& lines) {
  lines.clear();
  const std::filesystem::path file = folder / "library.txt";
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) return false;
  // A folder, pipe or device of that name counts as an unreadable file, refused without waiting on
  // it; only the first bytes of a larger file count.
  std::string bytes;
  std::uintmax_t size = 0;
  std::string reason;
  const int fd = files::OpenRegular(file, size, reason);
  if (fd < 0) return true;
  bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, c_max_library_text)));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  ::close(fd);
  bytes.resize(got);
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < 2) {
    auto end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) {
      std::string line = bytes.substr(start, end - start);
      FilterLastCompoundFromString(line);
      lines.push_back(line);
    }
    start = end + 1;
  }
  return true;
}

std::vector<std::filesystem::path> CBaseGoboLibrary::ListImages(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> images;
  for (const char* pattern : {"*.bmp", "*.gif", "*.jpg"}) tvar::GetFilenames(folder, pattern, images, true);
  return images;
}

std::filesystem::path CBaseGoboManager::GetRootPath() {
  return std::filesystem::path(CApp::GetPathResourcesShared()) / "glyphs" / "gobo";
}

std::vector<std::filesystem::path> CBaseGoboManager::ListLibraries(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> entries;
  tvar::GetFilenames(root, "*.*", entries, false);
  std::sort(entries.begin(), entries.end(), tvar::OrlamoStlSortPathLT);
  return entries;
}

void CBaseGoboManager::SplitTag(const std::string& tag, std::string& prefix, std::string& label) {
  const auto underscore = tag.find('_');
  if (underscore == std::string::npos) {
    prefix.clear();
    label = tag;
    return;
  }
  prefix = tag.substr(0, underscore + 1);
  label = tag.substr(underscore + 1);
}
