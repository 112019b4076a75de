/*
 * Holds the arithmetic of two colour values: CColour8, four bytes packed in one word, and
 * CColour16, sixteen-bit channels with cold, warm, amber and uv beside red, green, blue and alpha.
 * Converting 16 to 8 bits drops those four extra channels, and converting back sets them to 0.
 * Float levels in 0..1 pass the Clamped helpers, which truncate and turn not-a-number into 0.
 * Scaling, adding and subtracting in place leave alpha alone, while Interpolate blends it too. The
 * text forms are hex of fixed length, and the Parse methods take such a text whole or not at all.
 */
#include "core/Colour.h"

#include <SDL_pixels.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/Lexical.h"

namespace {

// The high byte of the result is v again in both cases. 128 gives 32768; 255 gives 65535 instead
// of 65280, so that full stays full.
uint16_t Widen(unsigned char v) { return v == 255 ? 65535 : static_cast<uint16_t>(v * 256); }

// Below 0 (or not a number) gives 0, above 1 the full value, else the truncated product.
unsigned char ClampedByte(double f) {
  // Negated so that not-a-number, which fails every comparison, lands here too. For 0.5 the last
  // line truncates 127.5 to 127.
  if (!(f >= 0.0)) return 0;
  if (f > 1.0) return 255;
  return static_cast<unsigned char>(std::min(255.0, std::trunc(f * 255.0)));
}

unsigned char ClampedByte(float f) {
  if (!(f >= 0.0f)) return 0;
  if (f > 1.0f) return 255;
  return static_cast<unsigned char>(std::min(255.0f, std::trunc(f * 255.0f)));
}

uint16_t ClampedWord(float f) {
  if (!(f >= 0.0f)) return 0;
  if (f > 1.0f) return 65535;
  return static_cast<uint16_t>(std::min(65535.0f, std::trunc(f * 65535.0f)));
}

// trunc(v * f) for 0 < f < 1; the product stays within the channel's range.
template <typename T>
T Scale(T v, float f) {
  return static_cast<T>(static_cast<float>(v) * f);
}

// c + trunc((o - c) * f) for 0 < f < 1.
template <typename T>
T Step(T c, T o, float f) {
  // The delta is truncated towards 0, which is towards c, so a step never overshoots: from 10 to
  // 20 at 0.25 gives 12, from 20 to 10 gives 18.
  float delta = (static_cast<float>(o) - static_cast<float>(c)) * f;
  return static_cast<T>(static_cast<int>(c) + static_cast<int>(delta));
}

using lexical::HexDigit;

// Reads exactly `count` bytes as hex digit pairs from text[pos...], which must end the text.
bool ReadHexBytes(std::string_view text, size_t pos, size_t count, unsigned char* out) {
  // The length is tested before any indexing. After a bad digit `out` may already hold the bytes
  // before it, so callers must not use it when the result is false.
  if (text.size() != pos + 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    int high = HexDigit(text[pos + 2 * i]);
    int low = HexDigit(text[pos + 2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

// Writes two upper-case digits per byte and keeps the leading zero (10 gives 0A), so the length is
// fixed, as ReadHexBytes demands.
std::string HexBytes(const char* prefix, std::initializer_list<unsigned char> bytes) {
  std::string text(prefix);
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// rfind from position 0 can match only at the very start, so the rest of the text is not searched.
bool HasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The sextant of an HSL synthesis, or -1 when the hue lies outside 0..1 (or is not a number).
int Sextant(double h6) {
  // A hue of exactly 1 arrives as 6.0 and gives -1 as well; a caller that wants it to mean 0 must
  // wrap it first, as SetHSL does.
  if (!(h6 >= 0.0 && h6 < 6.0)) return -1;
  return static_cast<int>(h6);
}

}  // namespace

// ---- CColour8 ----

CColour8::CColour8(int red, int green, int blue) : CColour8(red, green, blue, 255) {}

// Each part is masked, not clamped: 256 becomes 0 and -1 becomes 255. Parse relies on this to cut
// its shifted word into bytes. Red is the lowest byte and alpha the highest, which the shifts 0,
// 8, 16 and 24 in the setters must match.
CColour8::CColour8(int red, int green, int blue, int alpha)
    : m_value(uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16 |
              uint32_t(alpha & 0xFF) << 24) {}

// Takes levels in 0..255, where the CColour16 constructor of the same shape takes 0..1: 1.0f is
// almost black here and full there. A value that truncates to outside the range, or is not a
// number, becomes 255; so -1 gives 255, but -0.5 gives 0.
CColour8::CColour8(float red, float green, float blue) {
  auto byte = [](float v) -> unsigned char {
    float t = std::trunc(v);
    return (t >= 0.0f && t <= 255.0f) ? static_cast<unsigned char>(t) : 255;
  };
  *this = CColour8(byte(red), byte(green), byte(blue), 255);
}

CColour8::CColour8(const CColour16& colour)
    : CColour8(colour.GetRed8(), colour.GetGreen8(), colour.GetBlue8(), colour.GetAlpha()) {}

CColour16 CColour8::ToColour16() const { return CColour16(*this); }

// Unlike the int constructor, these setters clamp: 300 gives 255, and a negative int, converted to
// unsigned, gives 255 too.
void CColour8::SetRed(unsigned int v) { SetByte(0, static_cast<unsigned char>(std::min(v, 255u))); }
void CColour8::SetGreen(unsigned int v) { SetByte(8, static_cast<unsigned char>(std::min(v, 255u))); }
void CColour8::SetBlue(unsigned int v) { SetByte(16, static_cast<unsigned char>(std::min(v, 255u))); }
// Cyan, magenta and yellow have no storage of their own; they are kept as the complements of red,
// green and blue, so cyan 255 sets red to 0.
void CColour8::SetCyan(unsigned int v) { SetByte(0, static_cast<unsigned char>(255 - std::min(v, 255u))); }
void CColour8::SetMagenta(unsigned int v) { SetByte(8, static_cast<unsigned char>(255 - std::min(v, 255u))); }
void CColour8::SetYellow(unsigned int v) { SetByte(16, static_cast<unsigned char>(255 - std::min(v, 255u))); }

void CColour8::SetFloatRed(float v) { SetByte(0, ClampedByte(v)); }
void CColour8::SetFloatGreen(float v) { SetByte(8, ClampedByte(v)); }
void CColour8::SetFloatBlue(float v) { SetByte(16, ClampedByte(v)); }
void CColour8::SetFloatAlpha(float v) { SetByte(24, ClampedByte(v)); }

namespace {
// Not-a-number passes both tests and gives 255, because ClampedByte turns it into 0. 0.25 gives
// 255 - 63 = 192.
unsigned char ComplementByte(float v) {
  if (v < 0.0f) return 255;
  if (v > 1.0f) return 0;
  return static_cast<unsigned char>(255 - ClampedByte(v));
}
}  // namespace

void CColour8::SetFloatCyan(float v) { SetByte(0, ComplementByte(v)); }
void CColour8::SetFloatMagenta(float v) { SetByte(8, ComplementByte(v)); }
void CColour8::SetFloatYellow(float v) { SetByte(16, ComplementByte(v)); }

void CColour8::SetKeepingAlpha(const CColour8& other) {
  m_value = (m_value & c_image_mask_alpha) | (other.m_value & ~c_image_mask_alpha);
}

// A factor of 1 or more changes nothing, so this never brightens; 0, a negative factor or
// not-a-number gives black. Settling both ends first keeps Scale within 0 < f < 1. Alpha stays in
// each case.
CColour8& CColour8::operator*=(float f) {
  if (f >= 1.0f) return *this;
  if (!(f > 0.0f)) {
    m_value &= c_image_mask_alpha;
    return *this;
  }
  *this = CColour8(Scale(GetRed(), f), Scale(GetGreen(), f), Scale(GetBlue(), f), GetAlpha());
  return *this;
}

CColour8 CColour8::Dim(float f) const {
  CColour8 result(*this);
  result *= f;
  return result;
}

// Changes alpha alone; a negative factor or not-a-number counts as 0 and makes the colour fully
// transparent.
void CColour8::DimAlpha(float f) {
  if (f >= 1.0f) return;
  float factor = f > 0.0f ? f : 0.0f;
  SetAlpha(Scale(GetAlpha(), factor));
}

// The sums are formed as ints, so they can pass 255 before they are cut: 200 + 100 gives 255. The
// other colour's alpha is ignored.
CColour8& CColour8::operator+=(const CColour8& other) {
  auto add = [](int a, int b) { return std::min(a + b, 255); };
  *this = CColour8(add(GetRed(), other.GetRed()), add(GetGreen(), other.GetGreen()),
                   add(GetBlue(), other.GetBlue()), GetAlpha());
  return *this;
}

CColour8& CColour8::operator-=(const CColour8& other) {
  auto sub = [](int a, int b) { return std::max(a - b, 0); };
  *this = CColour8(sub(GetRed(), other.GetRed()), sub(GetGreen(), other.GetGreen()),
                   sub(GetBlue(), other.GetBlue()), GetAlpha());
  return *this;
}

// Takes the larger value of each channel, alpha included. MixHtpByte does the same for the colours
// but makes the result opaque.
CColour8& CColour8::operator|=(const CColour8& other) {
  *this = CColour8(std::max(GetRed(), other.GetRed()), std::max(GetGreen(), other.GetGreen()),
                   std::max(GetBlue(), other.GetBlue()), std::max(GetAlpha(), other.GetAlpha()));
  return *this;
}

void CColour8::Mask(const CColour8& other) {
  *this = CColour8(std::min(GetRed(), other.GetRed()), std::min(GetGreen(), other.GetGreen()),
                   std::min(GetBlue(), other.GetBlue()), std::min(GetAlpha(), other.GetAlpha()));
}

void CColour8::MixHtpByte(const CColour8& other) {
  *this = CColour8(std::max(GetRed(), other.GetRed()), std::max(GetGreen(), other.GetGreen()),
                   std::max(GetBlue(), other.GetBlue()), 255);
}

// Both ends return an operand untouched, so no rounding creeps in there and Step sees only 0 < f <
// 1. Not-a-number counts as 0.
CColour8 CColour8::Interpolate(const CColour8& other, float f) const {
  if (!(f > 0.0f) || *this == other) return *this;
  if (f >= 1.0f) return other;
  return CColour8(Step(GetRed(), other.GetRed(), f), Step(GetGreen(), other.GetGreen(), f),
                  Step(GetBlue(), other.GetBlue(), f), Step(GetAlpha(), other.GetAlpha(), f));
}

CColour8 CColour8::InterpolateKeepAlpha(const CColour8& other, float f) const {
  CColour8 result = Interpolate(other, f);
  // Alpha is put back last, because Interpolate blends it and from f = 1 on returns the other
  // colour whole.
  result.SetAlpha(GetAlpha());
  return result;
}

// Both shortcuts compare alpha as well, so they serve opaque filters only. The black one makes the
// result opaque, while the general path keeps this colour's alpha.
void CColour8::Filter(const CColour8& filter) {
  if (filter == CColour8(255, 255, 255, 255)) return;
  if (filter == CColour8(0, 0, 0, 255)) {
    *this = CColour8(0, 0, 0, 255);
    return;
  }
  *this = CColour8(ClampedByte(filter.GetFloatRed() * GetFloatRed()),
                   ClampedByte(filter.GetFloatGreen() * GetFloatGreen()),
                   ClampedByte(filter.GetFloatBlue() * GetFloatBlue()), GetAlpha());
}

// Multiplies alpha into the colours and makes the result opaque, which is how the colour looks
// over black. A second call therefore changes nothing.
void CColour8::Normalize() {
  if (GetAlpha() == 255) return;
  float a = GetFloatAlpha();
  *this = CColour8(ClampedByte(GetFloatRed() * a), ClampedByte(GetFloatGreen() * a),
                   ClampedByte(GetFloatBlue() * a), 255);
}

// 765 is 3 * 255, so white gives 1.0. The three colours weigh the same and alpha is not counted.
float CColour8::GetGrayScale() const {
  return static_cast<float>(GetRed() + GetGreen() + GetBlue()) / 765.0f;
}

// The straight-line distance in byte units: 0 for equal colours, about 441.7 between black and
// white. Alpha is not counted.
float CColour8::Distance(const CColour8& other) const {
  float dr = float(GetRed()) - float(other.GetRed());
  float dg = float(GetGreen()) - float(other.GetGreen());
  float db = float(GetBlue()) - float(other.GetBlue());
  return std::sqrt(dr * dr + dg * dg + db * db);
}

uint32_t CColour8::AsUint32(const SDL_PixelFormat* format) const {
  return format ? SDL_MapRGB(format, GetRed(), GetGreen(), GetBlue()) : 0;
}

// Gives all three values in 0..1. The largest channel picks the hue's base of 0, 2 or 4 sixths,
// and the other two shift it: blue (0, 0, 255) has d = 1, so h = 4 and then 4 / 6 = 0.667, with l
// = 0.5 and s = 1.
void CColour8::GetHSI(float& hue, float& saturation, float& lightness) const {
  double r = GetRed() / 255.0, g = GetGreen() / 255.0, b = GetBlue() / 255.0;
  double max = std::max({r, g, b});
  double min = std::min({r, g, b});
  double l = (max + min) / 2.0;
  double h = 0.0, s = 0.0;
  // A grey has no spread to divide by, so its hue and saturation stay 0.
  if (max != min) {
    double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2.0 - max - min);
    if (r == max) {
      h = (g - b) / d;
    } else if (g == max) {
      h = 2.0 + (b - r) / d;
    } else {
      h = 4.0 + (r - g) / d;
    }
    h /= 6.0;
    // With red largest and more blue than green the hue comes out negative: magenta (255, 0, 255)
    // gives -1/6, moved to 5/6.
    if (h < 0.0) h += 1.0;
  }
  hue = static_cast<float>(h);
  saturation = static_cast<float>(s);
  lightness = static_cast<float>(l);
}

float CColour8::GetFloatHue() const {
  float h, s, l;
  GetHSI(h, s, l);
  return h;
}

float CColour8::GetFloatSaturation() const {
  float h, s, l;
  GetHSI(h, s, l);
  return s;
}

// v is the largest channel to make and m the smallest; the hue decides which colour gets which and
// where the third lies between them. For h = 0.25, s = 1, l = 0.5: v = 1, m = 0, h6 = 1.5, sextant
// 1, fract 0.5 and mid2 = 0.5, which gives (127, 255, 0).
void CColour8::SetHSL(double h, double s, double l) {
  double v = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  // Leaving with black here also keeps the division by v below from meeting 0.
  if (v <= 0.0) {
    *this = CColour8(0, 0, 0, GetAlpha());
    return;
  }
  double m = 2.0 * l - v;
  double sv = (v - m) / v;
  // A negative hue is mirrored, not wrapped: -0.2 becomes 0.2, not 0.8. From 1 upwards it wraps,
  // so 1.25 becomes 0.25.
  if (h < 0.0) h = -h;
  if (h >= 1.0) h -= std::floor(h);
  double h6 = 6.0 * h;
  int sextant = Sextant(h6);
  double fract = h6 - sextant;
  double vsf = v * sv * fract;
  double mid1 = m + vsf;
  double mid2 = v - vsf;
  double r = 0, g = 0, b = 0;
  // The middle channel rises (mid1) in even sextants and falls (mid2) in odd ones, so neighbouring
  // sextants meet without a jump. Only a hue that is no finite number reaches the default, which
  // leaves black.
  switch (sextant) {
    case 0: r = v; g = mid1; b = m; break;
    case 1: r = mid2; g = v; b = m; break;
    case 2: r = m; g = v; b = mid1; break;
    case 3: r = m; g = mid2; b = v; break;
    case 4: r = mid1; g = m; b = v; break;
    case 5: r = v; g = m; b = mid2; break;
    default: break;
  }
  *this = CColour8(ClampedByte(r), ClampedByte(g), ClampedByte(b), GetAlpha());
}

// Lightness comes before saturation here, the reverse of SetHSL; all are doubles, so the compiler
// does not notice a swap. The hue is not wrapped: a negative one or 1.0 gives white, and so does a
// v that is not above 0, where SetHSL gives black.
void CColour8::SetHSLAlt(double h, double l, double s) {
  float v = static_cast<float>(l <= 0.5 ? l * (1.0 + s) : l + s - l * s);
  int sextant = Sextant(6.0 * h);
  if (!(v > 0.0f) || sextant < 0) {
    *this = CColour8(255, 255, 255, GetAlpha());
    return;
  }
  float m = static_cast<float>(2.0 * l - v);
  double sv = (double(v) - m) / v;
  double fract = 6.0 * h - sextant;
  double vsf = v * sv * fract;
  float mid1 = static_cast<float>(m + vsf);
  float mid2 = static_cast<float>(v - vsf);
  float r = 0, g = 0, b = 0;
  switch (sextant) {
    case 0: r = v; g = mid1; b = m; break;
    case 1: r = mid2; g = v; b = m; break;
    case 2: r = m; g = v; b = mid1; break;
    case 3: r = m; g = mid2; b = v; break;
    case 4: r = mid1; g = m; b = v; break;
    // This is sextant 5; -1 has already left above.
    default: r = v; g = m; b = mid2; break;
  }
  *this = CColour8(ClampedByte(r), ClampedByte(g), ClampedByte(b), GetAlpha());
}

// Goes through HSL and back, so the bytes may shift by rounding. A mid grey has hue 0, so a
// positive amount tints it red.
void CColour8::Saturate(float amount) {
  float h, s, l;
  GetHSI(h, s, l);
  SetHSL(h, std::min(s + amount, 1.0f), l);
}

CColour8 CColour8::GetRandom() {
  // A total of 255 to 764 is shared out by three random weights. With a total of 600 and weights
  // 50, 25 and 25 the parts are 300, cut to 255, then 150 and 150.
  int total = std::rand() % 510 + 255;
  int wr = std::rand() % 100;
  int wg = std::rand() % 100;
  int wb = std::rand() % 100;
  int w = wr + wg + wb;
  // With all weights 0 the shares below would divide 0 by 0.
  if (w == 0) return CColour8(0, 0, 0, 255);
  auto part = [&](int weight) { return std::min(255, static_cast<int>(double(weight) / w * total)); };
  return CColour8(part(wr), part(wg), part(wb), 255);
}

std::string CColour8::GetString() const { return HexBytes("0x", {GetRed(), GetGreen(), GetBlue()}); }

bool CColour8::Parse(std::string_view text) {
  // Every slot colour of a library passes here: the prefix is told by its first bytes, not searched.
  const std::size_t digits = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2
                             : !text.empty() && text[0] == '#'                                      ? 1
                                                                                                    : 0;
  // The exact length keeps the loop's indexing in range and refuses trailing bytes; a text without
  // a prefix is refused even if it has six digits.
  if (digits == 0 || text.size() != digits + 6) return false;
  // Six digits read straight on; a byte that is no digit turns the sign of `refused`, told once.
  uint32_t rgb = 0;
  int refused = 0;
  for (std::size_t i = digits; i < digits + 6; ++i) {
    const int value = HexDigit(text[i]);
    // HexDigit is negative for a byte that is no digit, and a sign bit once set survives every
    // later OR.
    refused |= value;
    rgb = rgb << 4 | static_cast<uint32_t>(value & 15);
  }
  // A refused text leaves the colour unchanged. The shifted words below still carry higher digits,
  // which the constructor masks off: for FF8000, rgb >> 8 is 0xFF80 and gives 0x80.
  if (refused < 0) return false;
  *this = CColour8(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb), 255);
  return true;
}

// Orders by the plain sum of the colours. (255, 0, 0) and (0, 255, 0) are unequal, yet neither is
// less, so an ordered container using this would take them for one key.
bool operator<(const CColour8& a, const CColour8& b) {
  return a.GetRed() + a.GetGreen() + a.GetBlue() < b.GetRed() + b.GetGreen() + b.GetBlue();
}

// ---- CColour16 ----

CColour16::CColour16(const CColour8& colour) { *this = colour; }

CColour16& CColour16::operator=(const CColour8& colour) {
  m_channel[c_red] = Widen(colour.GetRed());
  m_channel[c_green] = Widen(colour.GetGreen());
  m_channel[c_blue] = Widen(colour.GetBlue());
  m_channel[c_cold] = m_channel[c_warm] = m_channel[c_amber] = m_channel[c_uv] = 0;
  m_channel[c_alpha] = Widen(colour.GetAlpha());
  return *this;
}

CColour16::CColour16(unsigned int word) : CColour16(CColour8(word)) {}

CColour16& CColour16::operator=(unsigned int word) { return *this = CColour8(word); }

// The ints are byte levels, masked by CColour8 and then widened, so 255 is full and 256 is 0.
CColour16::CColour16(int red, int green, int blue) : CColour16(CColour8(red, green, blue, 255)) {}

CColour16::CColour16(int red, int green, int blue, int alpha) : CColour16(CColour8(red, green, blue, alpha)) {}

CColour16::CColour16(float red, float green, float blue) {
  m_channel[c_red] = ClampedWord(red);
  m_channel[c_green] = ClampedWord(green);
  m_channel[c_blue] = ClampedWord(blue);
}

CColour8 CColour16::ToColour8() const { return CColour8(*this); }

// The index is not checked here; it must name an existing channel.
void CColour16::SetFloat(int i, float v) { m_channel[i] = ClampedWord(v); }

void CColour16::SetFloatComplement(int i, float v) {
  if (v < 0.0f) {
    m_channel[i] = 65535;
  } else if (v > 1.0f) {
    m_channel[i] = 0;
  } else {
    m_channel[i] = static_cast<uint16_t>(65535 - ClampedWord(v));
  }
}

// Keeps only the low byte of v, so 256 gives 0 and not full.
void CColour16::SetByte(int i, int v) { m_channel[i] = Widen(static_cast<unsigned char>(v & 0xFF)); }

CColour16& CColour16::operator*=(float f) {
  if (f >= 1.0f) return *this;
  // The loop ends before alpha, which is stored after the colour channels; the other loops up to
  // c_colour_channels spare it in the same way.
  for (int i = 0; i < c_colour_channels; ++i) m_channel[i] = f > 0.0f ? Scale(m_channel[i], f) : 0;
  return *this;
}

CColour16& CColour16::operator/=(float d) {
  // A divisor below 1, zero and not-a-number included, is ignored, so this neither brightens nor
  // divides by 0.
  if (!(d >= 1.0f)) return *this;
  for (int i = 0; i < c_colour_channels; ++i) m_channel[i] = static_cast<uint16_t>(m_channel[i] / d);
  return *this;
}

CColour16& CColour16::operator+=(const CColour16& other) {
  for (int i = 0; i < c_colour_channels; ++i)
    m_channel[i] = static_cast<uint16_t>(std::min(int(m_channel[i]) + other.m_channel[i], 65535));
  return *this;
}

CColour16& CColour16::operator-=(const CColour16& other) {
  for (int i = 0; i < c_colour_channels; ++i)
    m_channel[i] = static_cast<uint16_t>(std::max(int(m_channel[i]) - other.m_channel[i], 0));
  return *this;
}

// Differences wrap modulo 65536 here, whereas -= stops at 0: 10 - 20 gives 65526. The result is
// always opaque.
CColour16 operator-(const CColour16& a, const CColour16& b) {
  CColour16 result;
  for (int i = 0; i < CColour16::c_colour_channels; ++i)
    result.m_channel[i] = static_cast<uint16_t>(a.m_channel[i] - b.m_channel[i]);
  result.m_channel[CColour16::c_alpha] = 65535;
  return result;
}

CColour16 CColour16::Dim(float f) const {
  CColour16 result(*this);
  result *= f;
  return result;
}

CColour16 CColour16::Interpolate(const CColour16& other, float f) const {
  if (!(f > 0.0f) || *this == other) return *this;
  if (f >= 1.0f) return other;
  CColour16 result;
  // Runs to c_count, so alpha is blended too and no channel of the fresh result keeps its default.
  for (int i = 0; i < c_count; ++i) result.m_channel[i] = Step(m_channel[i], other.m_channel[i], f);
  return result;
}

// 196605 is 3 * 65535, so full red, green and blue give 1.0; the extra channels add nothing.
float CColour16::GetGrayScale() const {
  return static_cast<float>(m_channel[c_red] + m_channel[c_green] + m_channel[c_blue]) / 196605.0f;
}

// Compares at 8 bits on the byte scale of CColour8, so differences in the extra channels do not
// show.
float CColour16::Distance(const CColour16& other) const { return ToColour8().Distance(other.ToColour8()); }

void CColour16::MixHtpByte(const CColour16& other) {
  for (int i = 0; i < c_colour_channels; ++i) m_channel[i] = std::max(m_channel[i], other.m_channel[i]);
}

// Assigns through CColour8, so unlike the overload above it clears cold, warm, amber and uv, makes
// the colour opaque and cuts red, green and blue to byte precision.
void CColour16::MixHtpByte(const CColour8& other) {
  *this = CColour8(std::max(GetRed8(), other.GetRed()), std::max(GetGreen8(), other.GetGreen()),
                   std::max(GetBlue8(), other.GetBlue()), 255);
}

uint32_t CColour16::AsUint32(const SDL_PixelFormat* format) const {
  return format ? SDL_MapRGB(format, GetRed8(), GetGreen8(), GetBlue8()) : 0;
}

// Previews the extra channels on an RGB display: each one scales a fixed tint, and the tints are
// added to the base. The base is held to three quarters to leave headroom: full white gives 191,
// and a cold level of 1.0 adds 63, making 254. Further tints may be cut at 255.
CColour8 CColour16::GetRenderRGBCWAU() const {
  CColour8 base = ToColour8();
  base *= 0.75f;
  CColour8 cold(255, 255, 255, 255);
  cold *= Float(c_cold) * 0.25f;
  CColour8 warm(255, 192, 118, 255);
  warm *= Float(c_warm) * 0.25f;
  CColour8 amber(255, 128, 0, 255);
  amber *= Float(c_amber) * 0.5f;
  CColour8 uv(119, 12, 104, 255);
  uv *= Float(c_uv) * 0.5f;
  CColour8 mix = cold;
  mix += warm;
  mix += amber;
  mix += uv;
  base += mix;
  base.SetAlpha(GetAlpha());
  return base;
}

// Writes five channels as 16-bit words, low byte first (0x1234 becomes 34 12), and returns the ten
// bytes used, for which the caller must have room. Warm, uv and alpha are not written.
int CColour16::ConvertToLPU(unsigned char* record) const {
  const int order[5] = {c_red, c_green, c_blue, c_amber, c_cold};
  for (int i = 0; i < 5; ++i) {
    record[2 * i] = static_cast<unsigned char>(m_channel[order[i]] & 0xFF);
    record[2 * i + 1] = static_cast<unsigned char>(m_channel[order[i]] >> 8);
  }
  return 10;
}

// Needs ten readable bytes, and its channel order must match ConvertToLPU. Warm and uv come back
// as 0 and alpha as full, whatever they were before writing.
void CColour16::ConvertFromLPU(const unsigned char* record) {
  const int order[5] = {c_red, c_green, c_blue, c_amber, c_cold};
  for (int i = 0; i < 5; ++i)
    m_channel[order[i]] = static_cast<uint16_t>(record[2 * i] | record[2 * i + 1] << 8);
  m_channel[c_warm] = m_channel[c_uv] = 0;
  m_channel[c_alpha] = 65535;
}

std::string CColour16::GetString() const { return ToColour8().GetString(); }

// The w stands for the cold channel, written after amber; warm and uv are left out.
std::string CColour16::GetStringRgbaw() const {
  return HexBytes("rgbaw", {GetRed8(), GetGreen8(), GetBlue8(), GetAmber8(), GetCold8()});
}

std::string CColour16::GetStringRgbcwau() const {
  return HexBytes("rgbcwau", {GetRed8(), GetGreen8(), GetBlue8(), GetCold8(), GetWarm8(), GetAmber8(), GetUv8()});
}

void CColour16::Parse(const std::string& text) {
  unsigned char b[7];
  // Built aside and assigned at the end, so a text in none of the three forms leaves this colour
  // as it was. Unlike CColour8::Parse, a '#' prefix is not taken.
  CColour16 parsed;
  if ((HasPrefix(text, "0x") || HasPrefix(text, "0X")) && ReadHexBytes(text, 2, 3, b)) {
    parsed = CColour8(b[0], b[1], b[2], 255);
  } else if ((HasPrefix(text, "rgbaw") || HasPrefix(text, "RGBAW")) && ReadHexBytes(text, 5, 5, b)) {
    // Must stay in the order that GetStringRgbaw writes.
    const int order[5] = {c_red, c_green, c_blue, c_amber, c_cold};
    for (int i = 0; i < 5; ++i) parsed.m_channel[order[i]] = Widen(b[i]);
  } else if ((HasPrefix(text, "rgbcwau") || HasPrefix(text, "RGBCWAU")) && ReadHexBytes(text, 7, 7, b)) {
    // Fills the channels by index, so this relies on their numbering following the order of the
    // letters rgbcwau, as GetStringRgbcwau writes them.
    for (int i = 0; i < c_colour_channels; ++i) parsed.m_channel[i] = Widen(b[i]);
  } else {
    return;
  }
  *this = parsed;
}

// Compares every channel at full width, the extra ones and alpha included, so it is stricter than
// the comparison with a CColour8.
bool operator==(const CColour16& a, const CColour16& b) {
  return std::equal(std::begin(a.m_channel), std::end(a.m_channel), std::begin(b.m_channel));
}

bool operator<(const CColour16& a, const CColour16& b) {
  return int(a.m_channel[CColour16::c_red]) + a.m_channel[CColour16::c_green] + a.m_channel[CColour16::c_blue] <
         int(b.m_channel[CColour16::c_red]) + b.m_channel[CColour16::c_green] + b.m_channel[CColour16::c_blue];
}

// Compares the red, green and blue bytes and alpha only: a CColour16 with amber lit can still
// equal a CColour8.
bool operator==(const CColour8& a, const CColour16& b) {
  return a.GetRed() == b.GetRed8() && a.GetGreen() == b.GetGreen8() && a.GetBlue() == b.GetBlue8() &&
         a.GetAlpha() == b.GetAlpha();
}

bool operator==(const CColour16& a, const CColour8& b) { return b == a; }

// Replaces the text instead of appending to it, so chaining two colours leaves only the last.
std::string& operator<<(std::string& text, const CColour8& colour) { return text = colour.GetString(); }

std::string& operator<<(std::string& text, const CColour16& colour) { return text = colour.GetString(); }
