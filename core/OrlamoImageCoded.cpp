// The coded byte form of a picture: a four-byte header and the RGB bytes coded with CLzw.
#include <algorithm>

#include "core/Lzw.h"
#include "core/OrlamoImage.h"

namespace {

constexpr unsigned char c_coded_format = 1;
// Save puts this width in the header and hands it to the coder; Load goes by the header byte
// instead.
constexpr unsigned char c_coded_width = 16;

}  // namespace

void COrlamoImage::Save(std::vector<unsigned char>& bytes) const {
  AddToStream(bytes, c_coded_format);
  // One byte per side, so the size survives a round trip only up to 255 by 255.
  AddToStream(bytes, static_cast<unsigned char>(m_width & 0xFF));
  AddToStream(bytes, static_cast<unsigned char>(m_height & 0xFF));
  AddToStream(bytes, c_coded_width);
  // Alpha is not queued, so Load brings every pixel back opaque.
  CLzw::TQueue input;
  for (uint32_t i = 0; i < GetSize(); ++i) {
    const CColour8 pixel = GetPixel(i);
    input.push(pixel.GetRed());
    input.push(pixel.GetGreen());
    input.push(pixel.GetBlue());
  }
  CLzw::TDeque coded;
  CLzw().Encode(input, coded, c_coded_width);
  bytes.insert(bytes.end(), coded.begin(), coded.end());
}

bool COrlamoImage::Load(const std::vector<unsigned char>& bytes) {
  // The length is tested first because the four header bytes are read below. Both refusals return
  // before Resize, which keeps the picture unchanged.
  if (bytes.size() < 4 || bytes[0] != c_coded_format) return false;
  const unsigned width = bytes[1];
  const unsigned height = bytes[2];
  const auto code_width = bytes[3];
  if (code_width < CLzw::c_min_width || code_width > CLzw::c_max_width) return false;
  CLzw::TDeque input(bytes.begin() + 4, bytes.end());
  CLzw::TQueue stream;
  // The last argument is the byte count the header implies, three per pixel: 2 by 3 gives 18.
  CLzw().Decode(input, stream, code_width, std::size_t{width} * height * 3);
  Resize(width, height, false);
  // If the stream runs dry early, the remaining pixels become opaque black.
  for (uint32_t i = 0; i < GetSize(); ++i) SetPixel(i, RemoveRgbFromStream(stream));
  return true;
}

unsigned char COrlamoImage::RemoveFromStream(std::vector<unsigned char>& bytes) const {
  if (bytes.empty()) return 0;
  const unsigned char first = bytes.front();
  bytes.erase(bytes.begin());
  return first;
}

CColour8 COrlamoImage::RemoveRgbFromStream(std::queue<unsigned char>& bytes) const {
  unsigned char rgb[3] = {0, 0, 0};
  for (unsigned char& channel : rgb) {
    if (bytes.empty()) break;
    channel = bytes.front();
    bytes.pop();
  }
  return CColour8(rgb[0], rgb[1], rgb[2]);
}
