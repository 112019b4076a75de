// Feeds arbitrary bytes to the GIF reader, then writes what it read and reads that back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/Gif.h"
#include "core/Log.h"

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
  for (unsigned i = 0; i < gif.GetCount(); ++i) {
    const CGifImage* frame = gif.GetItem(i);
    for (unsigned y = 0; y < frame->GetHeight(); y += 7)
      for (unsigned x = 0; x < frame->GetWidth(); x += 7) (void)frame->GetPixel(x, y);
    (void)frame->GetTransparentColour();
  }
  if (gif.GetCount() > 0 && gif.GetWidth() <= 150 && gif.GetHeight() <= 150) {
    const std::vector<unsigned char> written = gif.Serialise();
    CGif again(nullptr, 10, 10);
    ParseBytes(again, written.data(), written.size());
    if (again.GetCount() != gif.GetCount()) __builtin_trap();
  }
  return 0;
}
