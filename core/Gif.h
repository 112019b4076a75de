#pragma once
// GIF87a/GIF89a reader and GIF89a writer for small pictures (gobos): a logical screen with an
// optional global palette, frames with optional local palettes, and the program's application block.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Colour.h"

class CColourManager;
class CGif;
class COrlamoImage;

// The program's own application block, 32 bytes in file order.
struct TGifOrlamoDMXData150 {
  unsigned char data[20];
  unsigned char colour[4];  // red, green, blue, alpha
  unsigned char values[4];
  std::uint32_t value;      // little-endian in the file
};
static_assert(sizeof(TGifOrlamoDMXData150) == 32);

// The data block of a graphic control extension as read.
struct TGifControlExtension {
  unsigned char block_size;
  unsigned char packed;
  unsigned char delay_low;
  unsigned char delay_high;
  unsigned char transparent_index;
};

// One entry of the reader's LZW string table.
struct CGifString {
  std::uint32_t length = 0;
  std::vector<unsigned char> data;
};

struct TGifRgb {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
};

class CGifImage {
 public:
  static constexpr unsigned c_max_side = 150;

  explicit CGifImage(CGif* owner);
  ~CGifImage() = default;
  CGifImage(const CGifImage&) = delete;
  // Copies the other frame's picture through this frame's palette, then its settings.
  CGifImage& operator=(const CGifImage& other);

  // 0 on success, 1 on failure (the frame keeps what was read so far).
  int Load(std::FILE* file, const TGifControlExtension* control);
  // 0 on success, 1 when the frame could not be written.
  int Save(std::FILE* file);
  // Appends the frame's bytes (control extension, descriptor, palette, image data).
  void Save(std::vector<unsigned char>& out);

  // The picture takes the frame's size (offsets not applied) and every pixel its opaque palette
  // colour; with `apply_transparency` pixels of the transparent colour become `background`.
  void GetBitmap(COrlamoImage& picture, bool apply_transparency, CColour8 background) const;
  // Each index becomes the nearest palette colour of the picture's pixel; without `keep_size` the
  // frame first takes the picture's size (within its limits).
  void SetBitmap(COrlamoImage& picture, bool keep_size);
  // The palette colour of the pixel's index, opaque; opaque black outside the frame.
  CColour8 GetPixel(unsigned x, unsigned y) const;
  // The pixel takes the index of the nearest palette colour.
  void SetPixel(unsigned x, unsigned y, const CColour8& colour);
  unsigned GetNearestColour(const CColour8& colour) const;
  // Opaque; opaque black for an index beyond the palette in use.
  CColour8 GetColour(unsigned index) const;
  CColour8 GetTransparentColour() const { return GetColour(m_transparent_index); }

  unsigned char GetRaster(unsigned index) const { return index < m_raster.size() ? m_raster[index] : 0; }
  void SetRaster(unsigned index, unsigned char value) {
    if (index < m_raster.size()) m_raster[index] = value;
  }
  int LoadRaster(const unsigned char* buffer);

  unsigned GetWidth() const { return m_width; }
  unsigned GetHeight() const { return m_height; }
  void SetWidth(unsigned width);
  void SetHeight(unsigned height);
  unsigned GetOffsetX() const { return m_offset_x; }
  unsigned GetOffsetY() const { return m_offset_y; }
  void SetOffsetX(unsigned x) { m_offset_x = x > c_max_side ? c_max_side : x; }
  void SetOffsetY(unsigned y) { m_offset_y = y > c_max_side ? c_max_side : y; }
  float GetDuration() const { return m_duration; }
  void SetDuration(float duration) { m_duration = duration; }
  bool GetTransparent() const { return m_transparent; }
  void SetTransparent(bool transparent) { m_transparent = transparent; }
  bool GetInterlaced() const { return m_interlaced; }
  void SetInterlaced(bool interlaced) { m_interlaced = interlaced; }
  unsigned GetDisposalMethod() const { return m_disposal_method; }
  unsigned GetTransparentIndex() const { return m_transparent_index; }
  void SetTransparentIndex(unsigned index);
  unsigned GetBitsPerPixel() const;
  void SetBitsPerPixel(unsigned bits);
  bool GetLocalPalette() const { return !m_local_palette.empty(); }
  void SetLocalPalette(bool) {}
  unsigned GetIndex() const;

  // Reading steps.
  bool ParseImageDescriptor(std::FILE* file);
  void ParseControlExtension(const TGifControlExtension& control);
  bool ParseColourMap(std::FILE* file);
  bool ParseCodeSize(std::FILE* file, unsigned& code_size);
  bool ParseCompressed(std::FILE* file, std::vector<unsigned char>& data);
  void Decode(const std::vector<unsigned char>& data, unsigned code_size);
  void DeInterlace();

  // Writing steps.
  void WriteControlExtension(std::vector<unsigned char>& out) const;
  void WriteImageDescriptor(std::vector<unsigned char>& out) const;
  void WriteLocalColorTable(std::vector<unsigned char>& out) const;
  void WriteImageData(std::vector<unsigned char>& out) const;
  // The raster as GIF LZW data (clear code first, end code last), without sub-block framing.
  std::vector<unsigned char> Encode(unsigned code_size) const;

 private:
  friend class CGif;

  // Entries of the palette in use (local, else the owner's global size).
  unsigned PaletteSize() const { return 1u << GetBitsPerPixel(); }
  const std::vector<TGifRgb>* PaletteInUse() const;
  void ResizeRaster(unsigned width, unsigned height);

  std::vector<unsigned char> m_raster;
  std::vector<TGifRgb> m_local_palette;  // empty: none
  CGif* m_owner;
  float m_duration = 1.0f;
  unsigned m_width = 1;
  unsigned m_height = 1;
  unsigned m_offset_x = 0;
  unsigned m_offset_y = 0;
  unsigned m_transparent_index = 0;
  unsigned m_bits = 4;
  bool m_transparent = false;
  bool m_interlaced = false;
  unsigned m_disposal_method = 2;
};

class CGif {
 public:
  static constexpr unsigned c_max_side = CGifImage::c_max_side;
  // A frame header costs a file a dozen bytes but the reader a raster of up to 150 x 150 bytes.
  static constexpr unsigned c_max_frames = 1024;

  CGif(CColourManager* colour_manager, int width, int height);
  ~CGif();
  CGif(const CGif&) = delete;
  CGif& operator=(const CGif& other);

  // Reads the GIF file at `path` (a regular file only, opened by files::OpenRegular: nothing is
  // waited on); what cannot be opened leaves the reader empty.
  void Load(const std::filesystem::path& path);
  // Reads a whole GIF stream from an open file; one cut short is logged under `name`.
  void Load(std::FILE* file, const std::string& name);
  // Writes the whole file at once; false when it could not be written.
  bool Save(const std::filesystem::path& path);
  // Reads a whole GIF stream from an open file (what Load does after opening it). False when a GIF
  // stream stops before its end mark: what it held up to there was read.
  bool Parse(std::FILE* file);

  CGifImage* GetItem(unsigned index) const { return index < m_frames.size() ? m_frames[index].get() : nullptr; }
  CGifImage* operator[](int index) const { return index < 0 ? nullptr : GetItem(static_cast<unsigned>(index)); }
  unsigned GetCount() const { return static_cast<unsigned>(m_frames.size()); }
  float GetDuration() const;
  unsigned IndexOf(const CGifImage* frame) const;
  CGifImage* Insert(int before, int copy_of);
  void Remove(CGifImage* frame);
  void Clear();

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  void SetWidth(unsigned width) { m_width = static_cast<int>(width > c_max_side ? c_max_side : width); }
  void SetHeight(unsigned height) { m_height = static_cast<int>(height > c_max_side ? c_max_side : height); }
  bool GetLoop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  bool GetPalette() const { return !m_palette.empty(); }
  void SetPalette(bool palette);
  unsigned GetGlobalBitsPerPixel() const { return static_cast<unsigned>(m_bits); }
  void SetGlobalBitsPerPixel(unsigned bits);
  CColour8 GetPaletteColour(unsigned index) const;
  void SetPaletteColour(unsigned index, const CColour8& colour);
  CColour8 GetSystemPalette(unsigned, unsigned) const { return CColour8(); }
  bool GetApplicationDataFound() const { return m_application_data_found; }
  const TGifOrlamoDMXData150& GetApplicationData() const { return m_application_data; }
  void SetApplicationData(const TGifOrlamoDMXData150& data) { m_application_data = data; }

  // Reading steps; each false when the file ends early or holds something it cannot take.
  bool ReadHeader(std::FILE* file);
  bool ReadDescriptor(std::FILE* file);
  bool ReadColourMap(std::FILE* file);
  bool ParseExtension(std::FILE* file, TGifControlExtension& control, bool& control_pending);
  void ParseApplicationExtension(std::FILE* file);

  // Writing steps.
  void WriteHeader(std::vector<unsigned char>& out) const;
  void WriteDescriptor(std::vector<unsigned char>& out) const;
  void WriteColourMap(std::vector<unsigned char>& out) const;
  void WriteApplicationExtension(std::vector<unsigned char>& out) const;
  void WriteApplicationExtensionLoop(std::vector<unsigned char>& out) const;
  void WriteCommentExtension(std::vector<unsigned char>& out) const;
  // The whole file as Save writes it.
  std::vector<unsigned char> Serialise();

 private:
  friend class CGifImage;

  std::vector<TGifRgb> m_palette;  // empty: no global palette
  bool m_application_data_found = false;
  bool m_loop = true;
  TGifOrlamoDMXData150 m_application_data{};
  int m_width;
  int m_height;
  int m_bits = 3;
  [[maybe_unused]] CColourManager* m_colour_manager;
  std::vector<std::unique_ptr<CGifImage>> m_frames;
};
