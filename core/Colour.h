#pragma once
// CColour8: packed RGBA of 8-bit channels (red in the low byte), the pixel type of every picture.
// CColour16: a fixture colour of eight 16-bit channels (red, green, blue, cold white, warm white,
// amber, UV, alpha). Widening a byte: v * 256, with 255 -> 65535; narrowing: the high byte.
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_PixelFormat;
class CColour16;

class CColour8 {
 public:
  static constexpr uint32_t c_image_mask_red = 0x000000FF;
  static constexpr uint32_t c_image_mask_green = 0x0000FF00;
  static constexpr uint32_t c_image_mask_blue = 0x00FF0000;
  static constexpr uint32_t c_image_mask_alpha = 0xFF000000;

  CColour8() = default;
  CColour8(const CColour8&) = default;
  CColour8& operator=(const CColour8&) = default;
  explicit CColour8(unsigned int word) : m_value(word) {}
  // Byte channels (each argument's low eight bits); alpha 255 for the three-channel form.
  CColour8(int red, int green, int blue);
  CColour8(int red, int green, int blue, int alpha);
  // Channels on the 0..255 scale, truncated; a value outside 0..255 gives 255.
  CColour8(float red, float green, float blue);
  CColour8(const CColour16& colour);

  CColour16 ToColour16() const;
  uint32_t GetUnsigned() const { return m_value; }

  unsigned char GetRed() const { return Byte(0); }
  unsigned char GetGreen() const { return Byte(8); }
  unsigned char GetBlue() const { return Byte(16); }
  unsigned char GetAlpha() const { return Byte(24); }
  float GetFloatRed() const { return GetRed() / 255.0f; }
  float GetFloatGreen() const { return GetGreen() / 255.0f; }
  float GetFloatBlue() const { return GetBlue() / 255.0f; }
  float GetFloatAlpha() const { return GetAlpha() / 255.0f; }
  unsigned char GetCyan() const { return 255 - GetRed(); }
  unsigned char GetMagenta() const { return 255 - GetGreen(); }
  unsigned char GetYellow() const { return 255 - GetBlue(); }

  // Capped at 255.
  void SetRed(unsigned int v);
  void SetGreen(unsigned int v);
  void SetBlue(unsigned int v);
  void SetCyan(unsigned int v);
  void SetMagenta(unsigned int v);
  void SetYellow(unsigned int v);
  void SetAlpha(unsigned char v) { SetByte(24, v); }
  // Fractions 0..1; outside that range they are clamped.
  void SetFloatRed(float v);
  void SetFloatGreen(float v);
  void SetFloatBlue(float v);
  void SetFloatAlpha(float v);
  void SetFloatCyan(float v);
  void SetFloatMagenta(float v);
  void SetFloatYellow(float v);
  void SetKeepingAlpha(const CColour8& other);

  // Scales red, green and blue; alpha kept.
  CColour8& operator*=(float f);
  CColour8 Dim(float f) const;
  void DimAlpha(float f);
  // Saturating per channel; own alpha kept.
  CColour8& operator+=(const CColour8& other);
  CColour8& operator-=(const CColour8& other);
  // Per-channel maximum of all four channels.
  CColour8& operator|=(const CColour8& other);
  // Per-channel minimum of all four channels.
  void Mask(const CColour8& other);
  void MixHtpByte(const CColour8& other);
  CColour8 Interpolate(const CColour8& other, float f) const;
  CColour8 InterpolateKeepAlpha(const CColour8& other, float f) const;
  void Filter(const CColour8& filter);
  // Premultiplies red, green and blue by alpha and makes the colour opaque.
  void Normalize();
  float GetGrayScale() const;
  float Distance(const CColour8& other) const;
  uint32_t AsUint32(const SDL_PixelFormat* format) const;

  float GetFloatHue() const;
  float GetFloatSaturation() const;
  void GetHSI(float& hue, float& saturation, float& lightness) const;
  void SetHSL(double hue, double saturation, double lightness);
  void SetHSLAlt(double hue, double lightness, double saturation);
  void Saturate(float amount);
  static CColour8 GetRandom();

  // "0xRRGGBB"; alpha is not written.
  std::string GetString() const;
  // Accepts "0x"/"0X"/"#" and six hex digits (alpha becomes 255); anything else changes nothing
  // and gives false. The text is read where it stands, so a file's text needs no copy first.
  bool Parse(std::string_view text);

  friend bool operator==(const CColour8& a, const CColour8& b) { return a.m_value == b.m_value; }
  friend bool operator<(const CColour8& a, const CColour8& b);

 private:
  unsigned char Byte(int shift) const { return static_cast<unsigned char>(m_value >> shift); }
  void SetByte(int shift, unsigned char v) {
    m_value = (m_value & ~(uint32_t{0xFF} << shift)) | (uint32_t{v} << shift);
  }

  uint32_t m_value = 0xFF000000;
};

static_assert(sizeof(CColour8) == 4, "a picture's pixels are packed colour words");

class CColour16 {
 public:
  CColour16() = default;
  CColour16(const CColour16&) = default;
  CColour16& operator=(const CColour16&) = default;
  CColour16(const CColour8& colour);
  CColour16& operator=(const CColour8& colour);
  // The word is read as a packed CColour8.
  explicit CColour16(unsigned int word);
  CColour16& operator=(unsigned int word);
  // Byte channels, widened (each argument's low eight bits); alpha full for the three-channel form.
  CColour16(int red, int green, int blue);
  CColour16(int red, int green, int blue, int alpha);
  // Fractions 0..1, clamped.
  CColour16(float red, float green, float blue);

  CColour8 ToColour8() const;
  uint32_t GetUnsigned() const { return ToColour8().GetUnsigned(); }

  // The full 16-bit channels.
  uint16_t GetRed16() const { return m_channel[c_red]; }
  uint16_t GetGreen16() const { return m_channel[c_green]; }
  uint16_t GetBlue16() const { return m_channel[c_blue]; }
  uint16_t GetCold16() const { return m_channel[c_cold]; }
  uint16_t GetWarm16() const { return m_channel[c_warm]; }
  uint16_t GetAmber16() const { return m_channel[c_amber]; }
  uint16_t GetUv16() const { return m_channel[c_uv]; }
  uint16_t GetAlpha16() const { return m_channel[c_alpha]; }

  float GetFloatRed() const { return Float(c_red); }
  float GetFloatGreen() const { return Float(c_green); }
  float GetFloatBlue() const { return Float(c_blue); }
  float GetFloatCold() const { return Float(c_cold); }
  float GetFloatWarm() const { return Float(c_warm); }
  float GetFloatAmber() const { return Float(c_amber); }
  float GetFloatUv() const { return Float(c_uv); }
  float GetFloatCyan() const { return 1.0f - Float(c_red); }
  float GetFloatMagenta() const { return 1.0f - Float(c_green); }
  float GetFloatYellow() const { return 1.0f - Float(c_blue); }

  unsigned char GetRed8() const { return High(c_red); }
  unsigned char GetGreen8() const { return High(c_green); }
  unsigned char GetBlue8() const { return High(c_blue); }
  unsigned char GetCold8() const { return High(c_cold); }
  unsigned char GetWarm8() const { return High(c_warm); }
  unsigned char GetAmber8() const { return High(c_amber); }
  unsigned char GetUv8() const { return High(c_uv); }
  unsigned char GetAlpha() const { return High(c_alpha); }
  unsigned char GetCyan8() const { return 255 - High(c_red); }
  unsigned char GetMagenta8() const { return 255 - High(c_green); }
  unsigned char GetYellow8() const { return 255 - High(c_blue); }

  // Fractions 0..1, clamped.
  void SetRed(float v) { SetFloat(c_red, v); }
  void SetGreen(float v) { SetFloat(c_green, v); }
  void SetBlue(float v) { SetFloat(c_blue, v); }
  void SetCold(float v) { SetFloat(c_cold, v); }
  void SetWarm(float v) { SetFloat(c_warm, v); }
  void SetAmber(float v) { SetFloat(c_amber, v); }
  void SetUv(float v) { SetFloat(c_uv, v); }
  void SetCyan(float v) { SetFloatComplement(c_red, v); }
  void SetMagenta(float v) { SetFloatComplement(c_green, v); }
  void SetYellow(float v) { SetFloatComplement(c_blue, v); }
  // Bytes, widened (each argument's low eight bits).
  void SetRed(int v) { SetByte(c_red, v); }
  void SetGreen(int v) { SetByte(c_green, v); }
  void SetBlue(int v) { SetByte(c_blue, v); }
  void SetCold(int v) { SetByte(c_cold, v); }
  void SetWarm(int v) { SetByte(c_warm, v); }
  void SetAmber(int v) { SetByte(c_amber, v); }
  void SetUv(int v) { SetByte(c_uv, v); }
  void SetAlpha(int v) { SetByte(c_alpha, v); }
  void SetCyan(int v) { SetByte(c_red, 255 - (v & 0xFF)); }
  void SetMagenta(int v) { SetByte(c_green, 255 - (v & 0xFF)); }
  void SetYellow(int v) { SetByte(c_blue, 255 - (v & 0xFF)); }

  // The seven colour channels; alpha kept.
  CColour16& operator*=(float f);
  // A divisor below 1 (or not a number) leaves the colour unchanged.
  CColour16& operator/=(float d);
  CColour16& operator+=(const CColour16& other);
  CColour16& operator-=(const CColour16& other);
  // Channel differences modulo 65536, alpha full.
  friend CColour16 operator-(const CColour16& a, const CColour16& b);
  CColour16 Dim(float f) const;
  CColour16 Interpolate(const CColour16& other, float f) const;
  float GetGrayScale() const;
  float Distance(const CColour16& other) const;
  void MixHtpByte(const CColour16& other);
  void MixHtpByte(const CColour8& other);
  uint32_t AsUint32(const SDL_PixelFormat* format) const;
  // The 8-bit preview that mixes white, amber and UV into red, green and blue.
  CColour8 GetRenderRGBCWAU() const;
  // Ten bytes: red, green, blue, amber, cold white as little-endian 16-bit numbers.
  int ConvertToLPU(unsigned char* record) const;
  void ConvertFromLPU(const unsigned char* record);

  std::string GetString() const;
  std::string GetStringRgbaw() const;
  std::string GetStringRgbcwau() const;
  // Accepts the three forms above ("0x"/"0X", "rgbaw"/"RGBAW", "rgbcwau"/"RGBCWAU"); anything else
  // changes nothing.
  void Parse(const std::string& text);

  friend bool operator==(const CColour16& a, const CColour16& b);
  friend bool operator<(const CColour16& a, const CColour16& b);

 private:
  enum : int { c_red, c_green, c_blue, c_cold, c_warm, c_amber, c_uv, c_alpha, c_count };
  static constexpr int c_colour_channels = 7;

  float Float(int i) const { return m_channel[i] / 65535.0f; }
  unsigned char High(int i) const { return static_cast<unsigned char>(m_channel[i] >> 8); }
  void SetFloat(int i, float v);
  void SetFloatComplement(int i, float v);
  void SetByte(int i, int v);

  uint16_t m_channel[c_count] = {0, 0, 0, 0, 0, 0, 0, 65535};
};

bool operator==(const CColour8& a, const CColour16& b);
bool operator==(const CColour16& a, const CColour8& b);
// Replace the string's content with the colour's GetString().
std::string& operator<<(std::string& text, const CColour8& colour);
std::string& operator<<(std::string& text, const CColour16& colour);
