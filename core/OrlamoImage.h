#pragma once
// The picture value: owns its pixel array (system allocator), copies deeply, compares by content.
// Each side is at most c_image_max_size pixels.
#include <cstdint>
#include <filesystem>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseImage.h"

class COrlamoImage : public CBaseImage {
 public:
  static constexpr uint32_t c_image_max_size = 5120;

  COrlamoImage() = default;
  // Every pixel opaque black; each side clamped to c_image_max_size.
  COrlamoImage(unsigned int width, unsigned int height);
  // The rectangle's width and height read as unsigned numbers, then clamped.
  explicit COrlamoImage(const CRect& rect);
  COrlamoImage(const COrlamoImage& other);
  COrlamoImage(COrlamoImage&& other) noexcept;
  ~COrlamoImage() override;
  COrlamoImage& operator=(const COrlamoImage& other);
  COrlamoImage& operator=(COrlamoImage&& other) noexcept;

  bool operator==(const COrlamoImage& other) const;
  bool operator!=(const COrlamoImage& other) const { return !(*this == other); }

  // Sides are clamped to c_image_max_size. An unchanged size keeps the pixels. With discard (or
  // without pixels yet) every pixel becomes transparent black; otherwise the old pixels are kept in
  // array order and new ones are opaque black.
  virtual void Resize(unsigned int width, unsigned int height, bool discard);
  // Clockwise rotation by a fraction of a full turn onto a square picture.
  virtual void RotateFluent(double turns);
  virtual int GetContentType() const { return 0; }

  void Resize(const CRect& rect, bool discard);
  void SetWidth(unsigned int width);
  void SetHeight(unsigned int height);
  uint32_t GetSize() const { return PixelCount(); }
  CPoint GetCenter() const { return CPoint(m_width / 2, m_height / 2); }
  // A fresh array of opaque-black pixels for the current size (the old one is released).
  void Alloc();

  // GIF files (by their name) go to the GIF reader; other files to SDL2_image. The file is opened as
  // a regular file only (files::OpenRegular), never waited on. A file that cannot be read leaves
  // the picture unchanged and returns false (a decoder's failure is logged).
  bool Load(const std::filesystem::path& path);
  // The bytes of a picture file read already: to the GIF reader when `gif`, else to SDL2_image;
  // `name` says which in the log. False, the picture unchanged, when they cannot be decoded.
  bool LoadEncoded(std::string_view bytes, bool gif, const std::string& name);
  // Writing picture files is not supported by this type.
  void Save(const std::filesystem::path& path) const;
  // Raw pixels, four bytes each in array order. Kept size when it matches, else n / 4 by 1; more
  // than c_image_max_size pixels are refused.
  bool Load(const unsigned char* bytes, unsigned int n);
  // Writing raw bytes is not supported by this type.
  void Save(unsigned char* bytes, unsigned int n) const;
  // The coded byte form: the byte 1, width and height (low bytes), the code width 16, then the
  // pixels' red, green and blue bytes coded with LZW. Save appends it to the vector.
  void Save(std::vector<unsigned char>& bytes) const;
  // Reads what Save wrote; a vector that does not begin that way leaves the picture unchanged.
  bool Load(const std::vector<unsigned char>& bytes);
  void AddToStream(std::vector<unsigned char>& bytes, unsigned char byte) const { bytes.push_back(byte); }
  // The first byte, removed; 0 for an empty vector.
  unsigned char RemoveFromStream(std::vector<unsigned char>& bytes) const;
  // Up to three bytes as red, green and blue (a missing one counts as 0), opaque.
  CColour8 RemoveRgbFromStream(std::queue<unsigned char>& bytes) const;

  // The old text form: width, height, then one hex colour word per pixel (red in the low byte),
  // separated by single blanks; the last field repeats for missing pixels. Refuses texts with fewer
  // than two fields, an unreadable size or a field longer than 29 characters.
  bool LoadOld(const std::string& text);
  // Base64 of every pixel byte (four per pixel, in array order).
  std::string EncodeBase64() const;
  // Decodes into the pixels of the current size; a text holding more bytes than the pixels is
  // refused and leaves them unchanged, a shorter one replaces only the leading bytes.
  bool DecodeBase64(const std::string& text);

  // Drawing on the own array.
  using CBaseImage::BlendText;
  using CBaseImage::Fill;
  void BlendText(const CPoint& at, const COrlamoImage& source);
  void Fill(const CColour8& colour, bool keepAlpha = false);
  // The source pixel wins where its alpha is at least the target's.
  void DrawHtp(const CPoint& at, const COrlamoImage& source);
  // The source pixel wins where its grey level is at least the target's.
  void DrawHtpGrayscale(const CPoint& at, const COrlamoImage& source);
  // Channel maximum.
  void DrawAdditive(const CPoint& at, const COrlamoImage& source);
  void DrawCentered(const COrlamoImage& source);
  // Repeats the source from (0, 0) across the picture.
  void Tile(const COrlamoImage& source);
  // Each pixel under the mask takes the mask pixel's grey level as its alpha.
  void AlphaMap(int x, int y, const COrlamoImage& mask);
  void DrawCircle(int cx, int cy, int r, const CColour8& colour);
  void DrawCircleSymm(int cx, int cy, int x, int y, const CColour8& colour);
  // 4-connected fill of the region that has the colour of (x, y).
  void FloodFill(int x, int y, const CColour8& colour);
  // Draws the source at the point with every pixel replaced by its neighbourhood average.
  void DrawSmooth(const CPoint& at, const COrlamoImage& source);
  // The pixel counts twice, each neighbour inside the picture once; the result is opaque.
  CColour8 CalculateRectAvarage(const COrlamoImage& image, unsigned int x, unsigned int y) const;

  // Whole-picture filters.
  // Alpha becomes the low eight bits of trunc(f * 255); colours kept.
  void FillAlpha(float f);
  // Rows alternate opaque black and transparent black, starting with opaque black.
  void CreateGraphZebra();
  // f <= 0: opaque black; 0 < f < 1: each pixel's Dim(f); f >= 1: nothing.
  void Dim(float f);
  // f <= 0: every alpha 0; 0 < f < 1: each pixel's DimAlpha(f); f >= 1: nothing.
  void DimAlpha(float f);
  void DimAlpha(float f, const CRect& rect);
  // Shrinks one side so that height / width equals the ratio; the pixels are discarded.
  void ShrinkToProportion(float ratio);
  // Clockwise rotation; quarter turns move pixels one for one.
  void Rotate(unsigned int degrees);
  // Reverses the order of the rows.
  void FlipHorizontal();
  // Only for 0 < f <= 1.
  void Saturate(float f);
  // Channel minimum with the mask where it covers the picture; opaque black elsewhere.
  void ApplyMask(const COrlamoImage& mask);
  void Filter(const CColour8& colour);
  void Normalize();
  void Invert(const CColour8& first, const CColour8& second);
  // Pixels equal to `first` become `second`, all others `first`.
  void InvertRect(const CColour8& first, const CColour8& second, const CRect& rect);
  // `second` where this picture is opaque black, `first` elsewhere.
  COrlamoImage GetBitmapped(CColour8 first, CColour8 second) const;
  void Interpolate(const COrlamoImage& first, const COrlamoImage& second, float f);

 private:
  void Free();
  // Takes ownership of `pixels` (may be null) as a width x height array.
  void Adopt(CColour8* pixels, unsigned int width, unsigned int height);
};

// The largest side any picture or picture surface may have.
inline constexpr unsigned int c_image_max_size = COrlamoImage::c_image_max_size;
