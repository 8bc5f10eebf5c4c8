// The X11 back end.
#include "host/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

constexpr char kTitle[] = "LumGUI";
// Beyond this many rectangles in one batch their bounding box is cheaper.
constexpr size_t kMergeLimit = 32;
constexpr auto kMapWait = std::chrono::seconds(3);

// Errors arrive asynchronously; while probing for shared memory they are only
// counted, otherwise reported. Never fatal: a request racing the window's
// destruction must not end the process with another status than 0.
std::atomic<bool> probing{false};
std::atomic<int> probe_errors{0};

int on_x_error(Display* display, XErrorEvent* event) {
  if (probing) {
    ++probe_errors;
    return 0;
  }
  char text[160];
  XGetErrorText(display, event->error_code, text, sizeof text);
  std::fprintf(stderr, "LumGUI: X error: %s (request %d.%d)\n", text, event->request_code, event->minor_code);
  return 0;
}

// Without its display the window is gone too; end as promptly as a close,
// but say why and report failure.
int on_x_connection_lost(Display*) {
  std::fflush(stdout);
  std::fputs("LumGUI: lost the connection to the X display\n", stderr);
  _exit(1);
}

[[noreturn]] void end_process() {
  // Closing the window ends the program at once, as the host's destroy does.
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

struct X11Backend::Connection {
  Display* display = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  GC gc = nullptr;
  Cursor cursor = 0;
  Atom wm_protocols = 0, wm_delete = 0;
  bool detectable_repeat = false;
};

X11Backend::X11Backend() : X11Backend(Options{}) {}
X11Backend::X11Backend(Options options) : options_(options) {}
X11Backend::~X11Backend() { close(); }

bool X11Backend::open(int width, int height, std::string& error) {
  close();
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "window size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
    return false;
  }
  x_ = std::make_unique<Connection>();
  Display* d = x_->display = XOpenDisplay(nullptr);
  if (!d) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open X display \"") + (name ? name : "") + "\"";
    x_.reset();
    return false;
  }
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_connection_lost);
  int screen = DefaultScreen(d);
  x_->visual = DefaultVisual(d, screen);
  x_->depth = DefaultDepth(d, screen);
  if (x_->visual->c_class != TrueColor || x_->depth < 15) {
    error = "X screen of depth " + std::to_string(x_->depth) + " is not a true-colour screen of 15, 16, 24 or 32 bits";
    release();
    return false;
  }
  format_ = {};
  format_.width = width;
  format_.height = height;
  if (!create_image(error)) {
    release();
    return false;
  }
  Bool supported = False;
  x_->detectable_repeat = XkbSetDetectableAutoRepeat(d, True, &supported) && supported;
  create_window(width, height);
  if (pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "cannot create the X thread's wake-up pipe";
    release();
    return false;
  }
  stopping_ = false;
  mapped_ = false;
  thread_ = std::thread(&X11Backend::run, this);
  std::unique_lock lock(mutex_);
  running_ = true;
  // Like the host window thread's start, return once the window is there.
  mapped_changed_.wait_for(lock, kMapWait, [this] { return mapped_; });
  return true;
}

bool X11Backend::create_image(std::string& error) {
  Display* d = x_->display;
  int w = format_.width, h = format_.height;
  if (options_.shared_memory && XShmQueryExtension(d)) {
    XImage* image = XShmCreateImage(d, x_->visual, x_->depth, ZPixmap, nullptr, &x_->shm, w, h);
    if (image) {
      x_->shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * h, IPC_CREAT | 0600);
      void* memory = x_->shm.shmid >= 0 ? shmat(x_->shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (memory != reinterpret_cast<void*>(-1)) {
        x_->shm.shmaddr = image->data = static_cast<char*>(memory);
        x_->shm.readOnly = False;
        probe_errors = 0;
        probing = true;
        bool attached = XShmAttach(d, &x_->shm);
        XSync(d, False);
        probing = false;
        shm_attached_ = attached && probe_errors == 0;
      }
      // Marked for removal now, so it goes away with the last detach even on a crash.
      if (x_->shm.shmid >= 0) shmctl(x_->shm.shmid, IPC_RMID, nullptr);
      if (shm_attached_) {
        x_->image = image;
      } else {
        if (x_->shm.shmaddr) shmdt(x_->shm.shmaddr);
        x_->shm = {};
        image->data = nullptr;
        XDestroyImage(image);
      }
    }
  }
  if (!x_->image) {
    XImage* image = XCreateImage(d, x_->visual, x_->depth, ZPixmap, 0, nullptr, w, h, 32, 0);
    if (!image) {
      error = "cannot create an X image of " + std::to_string(w) + " x " + std::to_string(h);
      return false;
    }
    // The toolkit writes pixels in host order; Xlib swaps for a server that differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    plain_pixels_.assign(size_t(image->bytes_per_line) * h, 0);
    image->data = reinterpret_cast<char*>(plain_pixels_.data());
    x_->image = image;
  }
  XImage* image = x_->image;
  if (image->bits_per_pixel != 16 && image->bits_per_pixel != 24 && image->bits_per_pixel != 32) {
    error = "X screen pixels of " + std::to_string(image->bits_per_pixel) + " bits are not supported";
    return false;
  }
  std::fill_n(reinterpret_cast<uint8_t*>(image->data), size_t(image->bytes_per_line) * h, 0);
  frame_.assign(size_t(image->bytes_per_line) * h, 0);
  pixels_ = frame_.data();
  format_.bits_per_pixel = image->bits_per_pixel;
  format_.bytes_per_pixel = image->bits_per_pixel / 8;
  format_.pitch = image->bytes_per_line;
  format_.rmask = uint32_t(x_->visual->red_mask);
  format_.gmask = uint32_t(x_->visual->green_mask);
  format_.bmask = uint32_t(x_->visual->blue_mask);
  return true;
}

void X11Backend::create_window(int width, int height) {
  Display* d = x_->display;
  int screen = DefaultScreen(d);
  Window root = RootWindow(d, screen);

  char empty = 0;
  Pixmap blank = XCreateBitmapFromData(d, root, &empty, 1, 1);
  XColor black{};
  x_->cursor = XCreatePixmapCursor(d, blank, blank, &black, &black, 0, 0);
  XFreePixmap(d, blank);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, screen);
  attributes.cursor = x_->cursor;  // the toolkit draws its own pointer
  attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask | StructureNotifyMask;
  window_ = XCreateWindow(d, root, 0, 0, width, height, 0, x_->depth, InputOutput, x_->visual,
                          CWBackPixel | CWCursor | CWEventMask, &attributes);

  XSizeHints* size = XAllocSizeHints();
  size->flags = PPosition | PMinSize | PMaxSize;
  size->min_width = size->max_width = width;
  size->min_height = size->max_height = height;
  XClassHint* klass = XAllocClassHint();
  klass->res_name = klass->res_class = const_cast<char*>(kTitle);
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XTextProperty title{};
  char* title_list[] = {const_cast<char*>(kTitle)};
  XStringListToTextProperty(title_list, 1, &title);
  XSetWMProperties(d, window_, &title, &title, nullptr, 0, size, wm, klass);
  XFree(title.value);
  XFree(size);
  XFree(klass);
  XFree(wm);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kTitle), sizeof kTitle - 1);

  x_->wm_protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  x_->wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, window_, &x_->wm_delete, 1);

  x_->gc = XCreateGC(d, window_, 0, nullptr);
  XMapWindow(d, window_);
  XFlush(d);
}

void X11Backend::close() {
  {
    // Once this is set, no update is left between its check and its wake-up,
    // so the pipe and the frame format can go.
    std::lock_guard lock(mutex_);
    running_ = false;
    if (thread_.joinable()) {
      stopping_ = true;
      wake();
    }
  }
  if (thread_.joinable()) thread_.join();
  release();
}

void X11Backend::release() {
  {
    std::lock_guard lock(mutex_);
    for (int& fd : wake_pipe_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    pending_.clear();
  }
  if (x_) {
    Display* d = x_->display;
    if (shm_attached_) {
      XShmDetach(d, &x_->shm);
      XSync(d, False);  // the server lets go before the segment does
      shmdt(x_->shm.shmaddr);
    }
    if (x_->image) {
      x_->image->data = nullptr;
      XDestroyImage(x_->image);
    }
    if (x_->gc) XFreeGC(d, x_->gc);
    if (window_) XDestroyWindow(d, window_);
    if (x_->cursor) XFreeCursor(d, x_->cursor);
    XCloseDisplay(d);
    x_.reset();
  }
  shm_attached_ = false;
  window_ = 0;
  pixels_ = nullptr;
  frame_.clear();
  frame_.shrink_to_fit();
  plain_pixels_.clear();
  plain_pixels_.shrink_to_fit();
  format_ = {};
}

void X11Backend::update(int x, int y, int width, int height) {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min(x + width, format_.width), bottom = std::min(y + height, format_.height);
  if (left >= right || top >= bottom) return;
  bool was_idle = pending_.empty();
  pending_.push_back({left, top, right - left, bottom - top});
  if (was_idle) wake();
}

void X11Backend::wake() {
  // Under the lock, since a close in between could free the descriptor and a
  // new file take its number; the pipe never blocks, so the lock stays short.
  char byte = 1;
  if (wake_pipe_[1] >= 0) (void)!write(wake_pipe_[1], &byte, 1);
}

void X11Backend::run() {
  Display* d = x_->display;
  pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  while (!stopping_) {
    while (XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      handle_event(&event);
    }
    std::vector<Rect> rects;
    {
      std::lock_guard lock(mutex_);
      rects.swap(pending_);
    }
    if (!rects.empty()) {
      push(rects);
      continue;  // the sync may have queued events; look again before sleeping
    }
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(wake_pipe_[0], drain, sizeof drain) > 0) {
      }
    }
  }
}

void X11Backend::handle_event(void* raw) {
  XEvent& event = *static_cast<XEvent*>(raw);
  Display* d = x_->display;
  switch (event.type) {
    case MapNotify: {
      std::lock_guard lock(mutex_);
      mapped_ = true;
      mapped_changed_.notify_all();
      break;
    }
    case Expose:
      if (event.xexpose.count == 0) push({{0, 0, format_.width, format_.height}});
      break;
    case KeyPress:
    case KeyRelease: {
      int code = int(event.xkey.keycode) - 8;
      if (code < 0) break;
      if (event.type == KeyRelease && !x_->detectable_repeat && XEventsQueued(d, QueuedAfterReading)) {
        // Without detectable repeat a held key sends release+press pairs; the
        // release of such a pair is not a real one.
        XEvent next;
        XPeekEvent(d, &next);
        if (next.type == KeyPress && next.xkey.time == event.xkey.time && next.xkey.keycode == event.xkey.keycode)
          break;
      }
      const int posted = recorder_keys_.translate(code, event.type == KeyPress);
      if (posted >= 0) post_key(posted, event.type == KeyPress);
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      post_button(int(event.xbutton.button), event.type == ButtonPress, event.xbutton.x, event.xbutton.y);
      break;
    case MotionNotify: post_pointer_move(event.xmotion.x, event.xmotion.y); break;
    case ClientMessage:
      if (event.xclient.message_type == x_->wm_protocols && Atom(event.xclient.data.l[0]) == x_->wm_delete)
        end_process();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) end_process();
      break;
    default: break;
  }
}

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

// The scan-out's reads of the frame are unordered with the drawing by
// design; the thread sanitizer is told not to track them.
struct UntrackedReads {
#if defined(__SANITIZE_THREAD__)
  UntrackedReads() { __tsan_ignore_thread_begin(); }
  ~UntrackedReads() { __tsan_ignore_thread_end(); }
#endif
};

}  // namespace

// Reading the frame while drawing threads write it is the display's
// scan-out, as on the device; a torn rectangle is sent again with the next
// update of its area.
void X11Backend::copy_to_screen(const Rect& r) {
  [[maybe_unused]] const UntrackedReads scan_out;
  video_layer().show(format_, frame_.data(), reinterpret_cast<uint8_t*>(x_->image->data), r.x, r.y, r.width, r.height);
}

void X11Backend::push(const std::vector<Rect>& rects) {
  Display* d = x_->display;
  auto put = [&](const Rect& r) {
    copy_to_screen(r);
    if (shm_attached_)
      XShmPutImage(d, window_, x_->gc, x_->image, r.x, r.y, r.x, r.y, r.width, r.height, False);
    else
      XPutImage(d, window_, x_->gc, x_->image, r.x, r.y, r.x, r.y, r.width, r.height);
  };
  if (rects.size() > kMergeLimit) {
    int left = format_.width, top = format_.height, right = 0, bottom = 0;
    for (const Rect& r : rects) {
      left = std::min(left, r.x);
      top = std::min(top, r.y);
      right = std::max(right, r.x + r.width);
      bottom = std::max(bottom, r.y + r.height);
    }
    put({left, top, right - left, bottom - top});
  } else {
    for (const Rect& r : rects) put(r);
  }
  // Waiting for the server here gathers the updates that arrive meanwhile into
  // the next batch instead of queueing copies faster than it draws them.
  XSync(d, False);
}

}  // namespace host
