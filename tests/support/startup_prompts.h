// The start-up's prompts over the live view, for a watcher on a thread of
// its own: the language dialog and the wizard come first and are left as a
// user would who wants neither (Cancel, then Yes to leaving the wizard);
// the disk question follows. Header only, so that probes and benchmarks
// share it.
#pragma once
#include <chrono>
#include <cstring>

#include "core/pages/layout_text.h"
#include "lumgui.h"

namespace startup_prompts {

inline bool caption_is(HWND window, const char* section, const char* key) {
  const char* wanted = layout_caption(section, key);
  const char* caption = GetWindowCaption(window);
  return wanted && caption && std::strcmp(wanted, caption) == 0;
}

inline bool shows_text(HWND window, const char* section, const char* key) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child))
    if (caption_is(child, section, key)) return true;
  return false;
}

// The first shown window the live view hosts, or one of them hosts (the
// wizard's leave question stands over the wizard), that passes the test.
template <typename Test>
HWND shown_hosted(HWND host, Test test) {
  if (!host || host == HWND_INVALID) return 0;
  for (HWND w = GetFirstHosted(host); w && w != HWND_INVALID; w = GetNextHosted(host, w)) {
    if (IsWindowVisible(w) && test(w)) return w;
    if (HWND inner = shown_hosted(w, test)) return inner;
  }
  return 0;
}

inline HWND disk_question(HWND live_view) {
  return shown_hosted(
      live_view, [](HWND w) { return GetDlgItem(w, DLG_ID_NO) != 0 && shows_text(w, "preview", "checkdisk_hint"); });
}

// Each prompt before the disk question is answered once, as it shows. Run
// without the layout texts (the start-up fakes) the prompts cannot be told
// apart and show no boxes: then every shown window over the live view is
// asked to close, at most every 200 ms.
class Leaver {
 public:
  // One look at the live view; true once the disk question is up.
  bool step(HWND live_view) {
    if (disk_question(live_view)) return true;
    if (!layout_caption("langsel", "win_langsel")) {
      close_any(live_view);
      return false;
    }
    answer_once(live_view, language_left_, DLG_ID_CANCEL,
                [](HWND w) { return caption_is(w, "langsel", "win_langsel"); });
    answer_once(live_view, wizard_left_, DLG_ID_CANCEL,
                [](HWND w) { return caption_is(w, "startguide", "win_startguide"); });
    answer_once(live_view, leaving_confirmed_, DLG_ID_YES,
                [](HWND w) { return shows_text(w, "commons", "guideexit"); });
    return false;
  }

 private:
  template <typename Test>
  static void answer_once(HWND live_view, bool& done, int id, Test test) {
    if (done) return;
    if (HWND w = shown_hosted(live_view, test)) {
      PostMessage(w, MSG_ITEM_COMMAND, id, 0);
      done = true;
    }
  }

  void close_any(HWND live_view) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_close_ < std::chrono::milliseconds(200)) return;
    if (const HWND prompt = shown_hosted(live_view, [](HWND) { return true; })) {
      PostMessage(prompt, MSG_CLOSE_REQUEST, 0, 0);
      last_close_ = now;
    }
  }

  bool language_left_ = false;
  bool wizard_left_ = false;
  bool leaving_confirmed_ = false;
  std::chrono::steady_clock::time_point last_close_{};
};

}  // namespace startup_prompts
