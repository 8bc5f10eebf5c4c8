// A running toolkit with the soft keyboard started on its own thread, a
// full-screen host window of the test thread and a small text field in it
// that logs the keys and characters the keyboard posts, driven the way an
// edit drives the keyboard (342 kind 7, 344, 339/340 through the desktop).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ime/ime_fixture_tables.h"
#include "support/gui_session.h"

namespace imetest {

// The centre of a digit or letter key on EN (and of a letter on PinYin and
// the PUNCT key at the same place).
Point LetterKey(char c);
// Centres of the bottom-row keys of EN, PUNCT and PinYin, and of keys of NUM.
inline constexpr Point kCapsKey{16, 125}, kBackKey{271, 125}, kSwitchLeft{20, 161}, kSwitchRight{58, 161},
    kSpaceKey{121, 161}, kPrevKey{184, 161}, kNextKey{222, 161}, kEnterKey{271, 161};
inline constexpr Point kNumBack{264, 125}, kNumOne{39, 17}, kNumEnter{264, 161};
// Where the tests put their field in the host.
inline constexpr Rect kFieldRect{100, 100, 300, 124};

class SoftKeyboardTest : public GuiSessionTest {
 public:
  // What the field's main window got: MSG_CHARACTER, MSG_KEY_PRESSED and 303
  // as {message, wParam, lParam}.
  struct Delivered {
    int message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Delivered&) const = default;
  };

 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts the keyboard; chinese selects Simplified Chinese first, so that
  // the PinYin tables load.
  void StartKeyboard(bool chinese = false);
  // With Simplified Chinese selected and the table folder + name + ".tab".
  void StartKeyboardWithTable(const std::string& folder, const std::string& name);
  void CloseKeyboard();

  // A field of the host at r with the given edit style bits; with_ipedit puts
  // it inside a (logging) "ipedit" at the same place.
  HWND Field(const Rect& r, DWORD style = 0, bool with_ipedit = false);
  // Makes the field the target and shows the keyboard through the desktop,
  // as an edit does on Enter.
  void Open(HWND field, int keyboard = 0);

  // Pointer messages at client coordinates of the keyboard.
  void Click(int x, int y);
  void Click(Point p) { Click(p.x, p.y); }
  void Press(int x, int y);
  void Release(int x, int y);
  void RemoteKey(int code);
  // A key of the host's keyboard, posted as the desktop routes keys to the
  // shown keyboard: its loop translates it into a character too.
  void HostKey(int code, LPARAM status = 0);
  int Setting(int kind);
  void Set(int kind, int value);

  // What the window got since the last call, once the keyboard has handled
  // what was sent to it.
  std::vector<Delivered> Take(HWND window);
  // The characters taken as text (one byte per message, or the UTF-8 bytes).
  std::string TakeText(HWND window);
  Rect KeyboardRect();
  bool Shown();
  // Hidden, and done hiding.
  bool Hidden();
  // Pumps the host's messages until done() holds; false after five seconds.
  bool Eventually(const std::function<bool()>& done);
  // The text the field has got, waited for until it has length bytes.
  std::string WaitText(HWND field, size_t length);

  HWND host_ = HWND_INVALID;
  HWND keyboard_ = HWND_INVALID;
  std::unique_ptr<ChineseTables> chinese_;
};

}  // namespace imetest
