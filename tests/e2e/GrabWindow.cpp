// Photographs a window as 8-bit RGB rows on standard output, after a line "WIDTH HEIGHT"; much
// quicker than ImageMagick's import, so a journey can wait for the screen to settle closely.
// Usage: grab_window WINDOW_ID     one photograph
//        grab_window               one photograph per window id read from a line of standard input,
//                                  "0 0" alone for a window that cannot be photographed; a journey
//                                  keeps it running, since starting a process costs more than a grab
// The server hands the pixels over in shared memory where it can (a third of the processor time of
// sending them through the connection), through the connection otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef GRAB_SHARED_MEMORY
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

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

// Set by the error handler: a window that went away (a rebuilt window, the program's end) fails
// one photograph instead of ending the serving process.
bool g_failed = false;

int NoteError(Display*, XErrorEvent*) {
  g_failed = true;
  return 0;
}

#ifdef GRAB_SHARED_MEMORY
// One shared image, kept from one photograph to the next while the window keeps its size and depth.
class SharedImage {
 public:
  explicit SharedImage(Display* display) : m_display(display), m_usable(XShmQueryExtension(display)) {}
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;
  ~SharedImage() { Release(); }

  // The window's pixels, or null when shared memory cannot take them (then the caller asks plainly).
  XImage* Take(Window window, const XWindowAttributes& attributes) {
    if (!m_usable) return nullptr;
    if (!m_image || m_image->width != attributes.width || m_image->height != attributes.height ||
        m_depth != attributes.depth) {
      Release();
      if (!Make(attributes)) return nullptr;
    }
    g_failed = false;
    const bool taken = XShmGetImage(m_display, window, m_image, 0, 0, AllPlanes);
    XSync(m_display, False);
    return taken && !g_failed ? m_image : nullptr;
  }

 private:
  bool Make(const XWindowAttributes& attributes) {
    m_image = XShmCreateImage(m_display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                              nullptr, &m_info, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height));
    if (!m_image) return Unusable();
    m_depth = attributes.depth;
    m_info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * m_image->height,
                          IPC_CREAT | 0600);
    if (m_info.shmid < 0) return Unusable();
    void* address = shmat(m_info.shmid, nullptr, 0);
    // Marked for removal at once: the segment goes with the last detach, even if this process is killed.
    shmctl(m_info.shmid, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) return Unusable();
    m_info.shmaddr = m_image->data = static_cast<char*>(address);
    m_info.readOnly = False;
    g_failed = false;
    const bool attached = XShmAttach(m_display, &m_info);
    XSync(m_display, False);
    if (!attached || g_failed) return Unusable();
    m_attached = true;
    return true;
  }

  // Shared memory is given up for the rest of the run; false.
  bool Unusable() {
    Release();
    m_usable = false;
    return false;
  }

  void Release() {
    if (!m_image) return;
    if (m_attached) {
      XShmDetach(m_display, &m_info);
      XSync(m_display, False);
    }
    if (m_info.shmaddr && m_info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(m_info.shmaddr);
    m_image->data = nullptr;
    XDestroyImage(m_image);
    m_image = nullptr;
    m_info = {};
    m_attached = false;
  }

  Display* m_display;
  bool m_usable;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_info{};
  int m_depth = 0;
  bool m_attached = false;
};
#else
// Without the extension every photograph goes through the connection.
class SharedImage {
 public:
  explicit SharedImage(Display*) {}
  XImage* Take(Window, const XWindowAttributes&) { return nullptr; }
};
#endif

// Writes one photograph of the window; false when it cannot be taken.
bool Grab(Display* display, SharedImage& shared, Window window, std::vector<unsigned char>& rgb) {
  g_failed = false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || g_failed) return false;
  XImage* image = shared.Take(window, attributes);
  XImage* own = nullptr;
  if (!image) {
    g_failed = false;
    own = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                    static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!own || g_failed) {
      if (own) XDestroyImage(own);
      return false;
    }
    image = own;
  }
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
  unsigned char* out = rgb.data();
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(image->data) + y * image->bytes_per_line;
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel =
          words ? static_cast<unsigned long>(row[4 * x]) | static_cast<unsigned long>(row[4 * x + 1]) << 8 |
                      static_cast<unsigned long>(row[4 * x + 2]) << 16
                : XGetPixel(image, x, y);
      *out++ = static_cast<unsigned char>((pixel & image->red_mask) >> red);
      *out++ = static_cast<unsigned char>((pixel & image->green_mask) >> green);
      *out++ = static_cast<unsigned char>((pixel & image->blue_mask) >> blue);
    }
  }
  std::printf("%d %d\n", image->width, image->height);
  std::fwrite(rgb.data(), 1, rgb.size(), stdout);
  if (own) XDestroyImage(own);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: grab_window [WINDOW_ID]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 3;
  }
  XSetErrorHandler(NoteError);
  std::vector<unsigned char> rgb;
  int status = 0;
  {
    SharedImage shared(display);
    if (argc == 2) {
      status = Grab(display, shared, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), rgb) ? 0 : 4;
    } else {
      char line[64];
      while (std::fgets(line, sizeof line, stdin)) {
        if (!Grab(display, shared, static_cast<Window>(std::strtoul(line, nullptr, 0)), rgb)) std::printf("0 0\n");
        if (std::fflush(stdout) != 0) break;
      }
    }
  }
  XCloseDisplay(display);
  return status;
}
