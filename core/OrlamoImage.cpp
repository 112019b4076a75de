#include "core/OrlamoImage.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Base64.h"
#include "core/Files.h"
#include "core/Gif.h"
#include "core/HugeChunk.h"
#include "core/ImageColours.h"
#include "core/Log.h"
#include "core/SurfaceAdapter.h"

namespace {

unsigned int ClampImageSide(unsigned int side) { return std::min(side, COrlamoImage::c_image_max_size); }

// Arrays this large (whole-screen pictures) take whole chunks the kernel may back with huge pages:
// a few page faults instead of one per 4 KiB, which on a virtual machine cost more than the fill.
constexpr size_t c_chunked_bytes = hugechunk::c_size;

bool Chunked(size_t count) { return hugechunk::c_used && count * sizeof(CColour8) >= c_chunked_bytes; }

// A new array of `count` zero pixels, or null for none or when memory is refused.
CColour8* AllocateZeroPixels(size_t count) {
  if (count == 0) return nullptr;
  if (Chunked(count)) return static_cast<CColour8*>(hugechunk::Map(count * sizeof(CColour8)));
  return static_cast<CColour8*>(std::calloc(count, sizeof(CColour8)));
}

// An array of `count` pixels from AllocateZeroPixels or NewPixels.
void FreePixels(CColour8* pixels, size_t count) {
  if (!pixels) return;
  if (Chunked(count))
    hugechunk::Unmap(pixels, count * sizeof(CColour8));
  else
    std::free(pixels);
}

// A new array of width x height pixels all set to `fill`, or null for an empty size.
CColour8* NewPixels(unsigned int width, unsigned int height, const CColour8& fill) {
  size_t count = size_t{width} * height;
  if (count == 0) return nullptr;
  auto* pixels = Chunked(count) ? AllocateZeroPixels(count) : static_cast<CColour8*>(std::malloc(count * sizeof(CColour8)));
  if (pixels) std::fill_n(pixels, count, fill);
  return pixels;
}

CColour8* NewZeroPixels(unsigned int width, unsigned int height) { return AllocateZeroPixels(size_t{width} * height); }

using imagecolours::c_opaque_black;

}  // namespace

COrlamoImage::COrlamoImage(unsigned int width, unsigned int height) {
  width = ClampImageSide(width);
  height = ClampImageSide(height);
  Adopt(NewPixels(width, height, c_opaque_black), width, height);
}

COrlamoImage::COrlamoImage(const CRect& rect)
    : COrlamoImage(static_cast<unsigned int>(rect.GetWidth()), static_cast<unsigned int>(rect.GetHeight())) {}

COrlamoImage::COrlamoImage(const COrlamoImage& other) : CBaseImage() {
  CColour8* pixels = NewZeroPixels(other.m_width, other.m_height);
  if (pixels) std::memcpy(pixels, other.m_pixels, size_t{other.PixelCount()} * sizeof(CColour8));
  Adopt(pixels, other.m_width, other.m_height);
}

COrlamoImage::COrlamoImage(COrlamoImage&& other) noexcept : CBaseImage() {
  m_pixels = other.m_pixels;
  m_width = other.m_width;
  m_height = other.m_height;
  other.m_pixels = nullptr;
  other.m_width = other.m_height = 0;
}

COrlamoImage::~COrlamoImage() { Free(); }

COrlamoImage& COrlamoImage::operator=(const COrlamoImage& other) {
  if (this == &other) return *this;
  Resize(other.m_width, other.m_height, true);
  if (m_pixels && other.m_pixels && PixelCount() == other.PixelCount())
    std::memcpy(m_pixels, other.m_pixels, size_t{PixelCount()} * sizeof(CColour8));
  return *this;
}

COrlamoImage& COrlamoImage::operator=(COrlamoImage&& other) noexcept {
  if (this == &other) return *this;
  Free();
  m_pixels = other.m_pixels;
  m_width = other.m_width;
  m_height = other.m_height;
  other.m_pixels = nullptr;
  other.m_width = other.m_height = 0;
  return *this;
}

bool COrlamoImage::operator==(const COrlamoImage& other) const {
  if (m_width != other.m_width || m_height != other.m_height) return false;
  if (!m_pixels || !other.m_pixels) return !m_pixels && !other.m_pixels;
  return std::memcmp(m_pixels, other.m_pixels, size_t{PixelCount()} * sizeof(CColour8)) == 0;
}

void COrlamoImage::Free() {
  // The array always holds exactly the picture's pixels (only Adopt and the moves set either).
  FreePixels(m_pixels, PixelCount());
  m_pixels = nullptr;
}

void COrlamoImage::Adopt(CColour8* pixels, unsigned int width, unsigned int height) {
  Free();
  // A failed allocation leaves an empty picture, so the array is null exactly when the size is 0.
  if (!pixels && size_t{width} * height != 0) width = height = 0;
  m_pixels = pixels;
  m_width = static_cast<uint16_t>(width);
  m_height = static_cast<uint16_t>(height);
}

void COrlamoImage::Resize(unsigned int width, unsigned int height, bool discard) {
  width = ClampImageSide(width);
  height = ClampImageSide(height);
  if (width == m_width && height == m_height) return;
  CColour8* pixels = NewZeroPixels(width, height);
  if (!discard && m_pixels && pixels) {
    size_t oldCount = PixelCount();
    size_t newCount = size_t{width} * height;
    size_t kept = std::min(oldCount, newCount);
    std::memcpy(pixels, m_pixels, kept * sizeof(CColour8));
    std::fill(pixels + kept, pixels + newCount, c_opaque_black);
  }
  Adopt(pixels, width, height);
}

void COrlamoImage::Resize(const CRect& rect, bool discard) {
  Resize(static_cast<unsigned int>(rect.GetWidth()), static_cast<unsigned int>(rect.GetHeight()), discard);
}

void COrlamoImage::SetWidth(unsigned int width) { Resize(width, m_height, true); }

void COrlamoImage::SetHeight(unsigned int height) { Resize(m_width, height, true); }

void COrlamoImage::Alloc() { Adopt(NewPixels(m_width, m_height, c_opaque_black), m_width, m_height); }

namespace {

// The part of the file name after its last '.'; a name without '.' is all extension, a name whose
// only '.' leads has none.
std::string Extension(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  if (dot == 0) return "";
  return name.substr(dot + 1);
}

}  // namespace

namespace {

// The first frame of a GIF stream: every pixel takes its palette colour, opaque; the frame's
// transparency is not applied.
bool LoadGifInto(COrlamoImage& image, std::FILE* file, const std::string& name) {
  CGif gif(nullptr, 10, 10);
  gif.Load(file, name);
  const CGifImage* frame = gif.GetItem(0);
  if (!frame) return false;
  frame->GetBitmap(image, false, CColour8());
  return true;
}

// Decodes with SDL2_image, which closes `source`.
bool LoadSurfaceInto(COrlamoImage& image, SDL_RWops* source, const std::string& name) {
  SDL_Surface* surface = IMG_Load_RW(source, 1);
  if (!surface) {
    core::Log("Image", "IMG_Load error for " + name + ": " + SDL_GetError());
    return false;
  }
  CSurfaceAdapter::SurfaceToImage(surface, image);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace

bool COrlamoImage::Load(const std::filesystem::path& path) {
  std::string reason;
  std::FILE* file = files::OpenRegularStream(path, reason);
  // Nothing there, or no regular file: the caller says so as it sees fit.
  if (!file) return false;
  if (EqualsIgnoringCase(Extension(path), "gif")) {
    const bool loaded = LoadGifInto(*this, file, path.string());
    std::fclose(file);
    return loaded;
  }
  SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
  if (!source) {
    std::fclose(file);
    core::Log("Image", "Could not read the picture " + path.string() + ": " + SDL_GetError());
    return false;
  }
  return LoadSurfaceInto(*this, source, path.string());
}

bool COrlamoImage::LoadEncoded(std::string_view bytes, bool gif, const std::string& name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  if (gif) {
    // The GIF reader reads a C stream; the bytes are only read through it.
    std::FILE* file = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (!file) return false;
    const bool loaded = LoadGifInto(*this, file, name);
    std::fclose(file);
    return loaded;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return source && LoadSurfaceInto(*this, source, name);
}

void COrlamoImage::Save(const std::filesystem::path&) const {}

bool COrlamoImage::Load(const unsigned char* bytes, unsigned int n) {
  if (n > 0 && !bytes) return false;
  if (size_t{PixelCount()} * sizeof(CColour8) != n) {
    unsigned int width = n / 4;
    if (width > c_image_max_size) return false;
    Adopt(NewZeroPixels(width, width ? 1 : 0), width, width ? 1 : 0);
  }
  if (m_pixels) std::memcpy(m_pixels, bytes, size_t{PixelCount()} * sizeof(CColour8));
  return true;
}

void COrlamoImage::Save(unsigned char*, unsigned int) const {}

bool COrlamoImage::LoadOld(const std::string& text) {
  constexpr size_t c_max_field = 29;
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t blank = text.find(' ', start);
    fields.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  if (fields.size() < 2) return false;
  for (const std::string& field : fields)
    if (field.size() > c_max_field) return false;
  // Like "%i": decimal, "0x" hexadecimal or leading-0 octal, reading as far as the digits go.
  auto side = [](const std::string& field, unsigned int& out) {
    char* end = nullptr;
    long long value = std::strtoll(field.c_str(), &end, 0);
    if (end == field.c_str()) return false;
    out = static_cast<unsigned int>(std::clamp<long long>(value, 0, c_image_max_size));
    return true;
  };
  unsigned int width = 0, height = 0;
  if (!side(fields[0], width) || !side(fields[1], height)) return false;
  Resize(width, height, false);
  size_t count = PixelCount();
  for (size_t k = 0; k < count; ++k) {
    const std::string& field = fields[std::min(k + 2, fields.size() - 1)];
    unsigned long long word = std::strtoull(("0x" + field).c_str(), nullptr, 16);
    CColour8 colour(static_cast<unsigned int>(word));
    colour.SetAlpha(255);
    m_pixels[k] = colour;
  }
  return true;
}

std::string COrlamoImage::EncodeBase64() const {
  if (!m_pixels) return "";
  return CBase64::Encode(reinterpret_cast<const unsigned char*>(m_pixels), PixelCount() * 4);
}

bool COrlamoImage::DecodeBase64(const std::string& text) {
  const unsigned int capacity = PixelCount() * 4;
  std::vector<unsigned char> bytes(capacity);
  const unsigned int count = CBase64::Decode(text, bytes.data(), capacity);
  if (count == CBase64::c_decode_failed || count > capacity) return false;
  if (count > 0) std::memcpy(m_pixels, bytes.data(), count);
  return true;
}
