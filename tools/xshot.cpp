// xshot <out.png>: saves the client area of the window titled "LumGUI" (the
// whole screen when there is none) as a PNG file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/png_file.h"

namespace {

// Stays set once raised, so an error during the window search also ends the run as a failed read.
bool x_failed = false;

// Replaces Xlib's default handler, which would exit the process, so that main can release what it
// holds and report the failure itself.
int on_x_error(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}

bool is_lumgui_window(Display* d, Window w) {
  XWindowAttributes attributes;
  // IsViewable also requires every ancestor to be mapped.
  if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable) return false;
  char* title = nullptr;
  bool match = XFetchName(d, w, &title) && title && std::strcmp(title, "LumGUI") == 0;
  if (title) XFree(title);
  return match;
}

// Depth first, top of the stack first, so the visible one wins.
Window find_window(Display* d, Window w) {
  if (is_lumgui_window(d, w)) return w;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // XQueryTree lists children bottom to top, so with count 3 the order tried is 2, 1, 0, and the
  // first match ends the loop.
  for (unsigned i = count; i-- > 0 && !found;) found = find_window(d, children[i]);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xshot <out.png>\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xshot: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(on_x_error);
  Window root = DefaultRootWindow(d);
  Window target = find_window(d, root);
  if (!target) target = root;
  XWindowAttributes attributes;
  XGetWindowAttributes(d, target, &attributes);
  // The channel masks used below describe a pixel's colour directly only for this visual class; a
  // palette visual would need its colormap.
  if (attributes.visual->c_class != TrueColor) {
    std::fprintf(stderr, "xshot: only true-colour screens can be saved\n");
    XCloseDisplay(d);
    return 1;
  }
  XImage* image = XGetImage(d, target, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  // Waits until the server has handled every request, so that x_failed is final when tested; False
  // keeps queued events.
  XSync(d, False);
  if (!image || x_failed) {
    std::fprintf(stderr, "xshot: cannot read the window's pixels\n");
    if (image) XDestroyImage(image);
    XCloseDisplay(d);
    return 1;
  }
  host::FrameFormat format;
  format.rmask = uint32_t(image->red_mask);
  format.gmask = uint32_t(image->green_mask);
  format.bmask = uint32_t(image->blue_mask);
  // Three bytes per pixel with no row padding: 100 by 50 pixels take 15000 bytes.
  std::vector<uint8_t> rgb(size_t(image->width) * image->height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x, out += 3)
      host::pixel_to_rgb(format, uint32_t(XGetPixel(image, x, y)), nullptr, out);
  // Kept because the image is freed before the PNG is written.
  int width = image->width, height = image->height;
  XDestroyImage(image);
  XCloseDisplay(d);
  std::string error;
  if (!host::write_png(argv[1], width, height, rgb, error)) {
    std::fprintf(stderr, "xshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
