// Feeds arbitrary bytes to the GIF reader, then writes what it read and reads that back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/Gif.h"
#include "core/Log.h"
#include "core/OrlamoImage.h"

namespace {

void Quiet(const std::string&, const std::string&, int) {}

void ParseBytes(CGif& gif, const unsigned char* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<unsigned char*>(data), size, "rb");
  if (!file) return;
  gif.Parse(file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  core::SetLogSink(&Quiet);
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, data, size);
  // Later frames take the same paths as the first two; pictures are only ever made of the first.
  for (unsigned i = 0; i < gif.GetCount() && i < 2; ++i) {
    const CGifImage* frame = gif.GetItem(i);
    for (unsigned y = 0; y < frame->GetHeight(); y += 7)
      for (unsigned x = 0; x < frame->GetWidth(); x += 7) (void)frame->GetPixel(x, y);
    (void)frame->GetTransparentColour();
    COrlamoImage picture;
    frame->GetBitmap(picture, i % 2 == 1, CColour8(1, 2, 3, 0));
    if (picture.GetWidth() != frame->GetWidth() || picture.GetHeight() != frame->GetHeight()) __builtin_trap();
  }
  if (gif.GetCount() > 0 && gif.GetWidth() <= 150 && gif.GetHeight() <= 150) {
    const std::vector<unsigned char> written = gif.Serialise();
    CGif again(nullptr, 10, 10);
    ParseBytes(again, written.data(), written.size());
    if (again.GetCount() != gif.GetCount()) __builtin_trap();
  }
  // Copying maps every pixel through the palette's nearest colour: slow, so only for short files.
  if (gif.GetCount() <= 2) {
    CGif copy(nullptr, 10, 10);
    copy = gif;
    if (copy.GetCount() != gif.GetCount()) __builtin_trap();
  }
  // The coded byte form of a picture reads the same hostile bytes.
  COrlamoImage coded;
  (void)coded.Load(std::vector<unsigned char>(data, data + size));
  return 0;
}
