// Photographs a window as 8-bit RGB rows on standard output, after a line "WIDTH HEIGHT"; much
// quicker than ImageMagick's import, so a journey can wait for the screen to settle closely.
// Usage: grab_window WINDOW_ID
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The position of a mask's lowest set bit, to take one channel out of a pixel.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: grab_window WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 3;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 4;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return 5;
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<size_t>(image->width) * image->height * 3);
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(image->data) + y * image->bytes_per_line;
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel =
          words ? static_cast<unsigned long>(row[4 * x]) | static_cast<unsigned long>(row[4 * x + 1]) << 8 |
                      static_cast<unsigned long>(row[4 * x + 2]) << 16
                : XGetPixel(image, x, y);
      rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> red));
      rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> green));
      rgb.push_back(static_cast<unsigned char>((pixel & image->blue_mask) >> blue));
    }
  }
  std::printf("%d %d\n", image->width, image->height);
  std::fwrite(rgb.data(), 1, rgb.size(), stdout);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
