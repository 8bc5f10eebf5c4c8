// The off-screen back end: choice by name, frame formats, pixels and their
// PNG, update records, and the input words behind the two events.
#include "host/offscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "support/png_read.h"

namespace {

TEST(HostBackendChoice, NamesGiveTheirBackEndOrAOneLineReason) {
  struct Case {
    const char* name;
    const char* backend;  // expected back end, or null for an error
    const char* reason;   // part of the error
    int bits_per_pixel;
  } cases[] = {
      {"offscreen", "offscreen", nullptr, 32},
      {"offscreen:32", "offscreen", nullptr, 32},
      {"offscreen:24", "offscreen", nullptr, 24},
      {"offscreen:16", "offscreen", nullptr, 16},
      {"offscreen:15", "offscreen", nullptr, 16},
      {"offscreen:8", "offscreen", nullptr, 8},
      {"x11", "x11", nullptr, 0},
      {"offscreen:12", nullptr, "no depth \"12\"", 0},
      {"offscreen:", nullptr, "no depth", 0},
      {"x11:shm", nullptr, "takes no option", 0},
      {"X11", nullptr, "unknown host back end \"X11\"", 0},
      {"", nullptr, "unknown host back end", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto backend = host::create_backend(c.name, error);
    // A refused name must give a null back end and a reason on a single line; the table holds a
    // fragment of the reason, not its whole text.
    if (!c.backend) {
      EXPECT_EQ(backend, nullptr) << c.name;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
      continue;
    }
    ASSERT_NE(backend, nullptr) << c.name << ": " << error;
    EXPECT_STREQ(backend->name(), c.backend) << c.name;
    // The x11 case has 0 here and is not opened, since that would need a display. Depth 15 is
    // expected to open with 16 bits per pixel, as its 5-bit channels are stored in two bytes.
    if (c.bits_per_pixel) {
      ASSERT_TRUE(backend->open(8, 8, error)) << c.name;
      EXPECT_EQ(backend->format().bits_per_pixel, c.bits_per_pixel) << c.name;
    }
  }
}

TEST(HostBackendChoice, EnvironmentChoosesAndX11IsTheDefault) {
  const char* saved = std::getenv("LUMGUI_HOST");
  // Copied, as a later setenv or unsetenv may invalidate the pointer getenv returned.
  std::string keep = saved ? saved : "";
  std::string error;
  setenv("LUMGUI_HOST", "offscreen:16", 1);
  auto chosen = host::create_backend(nullptr, error);
  ASSERT_NE(chosen, nullptr) << error;
  EXPECT_STREQ(chosen->name(), "offscreen");
  setenv("LUMGUI_HOST", "nowhere", 1);
  EXPECT_EQ(host::create_backend(nullptr, error), nullptr);
  EXPECT_NE(error.find("\"nowhere\""), std::string::npos) << error;
  unsetenv("LUMGUI_HOST");
  auto fallback = host::create_backend(nullptr, error);
  ASSERT_NE(fallback, nullptr) << error;
  EXPECT_STREQ(fallback->name(), "x11");
  // When the variable was not set at the start, it is already unset here and needs nothing.
  if (saved) setenv("LUMGUI_HOST", keep.c_str(), 1);
}

TEST(HostBackendChoice, X11WithoutADisplayFailsWithTheReason) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  std::string error;
  // Choosing the back end succeeds without a display; the failure belongs to open, which must
  // leave no pixels behind.
  auto backend = host::create_backend("x11", error);
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->open(1024, 768, error));
  EXPECT_EQ(backend->pixels(), nullptr);
  EXPECT_NE(error.find("cannot open X display"), std::string::npos) << error;
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

// Depths 15 and 16 share their storage size and differ in the masks: 5-5-5 against 5-6-5 bits.
// Depth 8 has zero masks because its pixels index a palette. Rows are packed without padding, so
// 1024 pixels at 3 bytes give a pitch of 3072.
TEST(OffscreenFrame, FormatsByDepth) {
  struct Case {
    int depth, bits, bytes;
    uint32_t r, g, b;
  } cases[] = {
      {32, 32, 4, 0xFF0000, 0xFF00, 0xFF},
      {24, 24, 3, 0xFF0000, 0xFF00, 0xFF},
      {16, 16, 2, 0xF800, 0x07E0, 0x001F},
      {15, 16, 2, 0x7C00, 0x03E0, 0x001F},
      {8, 8, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    host::OffscreenBackend backend(c.depth);
    std::string error;
    ASSERT_TRUE(backend.open(1024, 768, error)) << error;
    host::FrameFormat f = backend.format();
    EXPECT_EQ(f.width, 1024) << c.depth;
    EXPECT_EQ(f.height, 768) << c.depth;
    EXPECT_EQ(f.bits_per_pixel, c.bits) << c.depth;
    EXPECT_EQ(f.bytes_per_pixel, c.bytes) << c.depth;
    EXPECT_EQ(f.pitch, 1024 * c.bytes) << c.depth;
    EXPECT_EQ(f.rmask, c.r) << c.depth;
    EXPECT_EQ(f.gmask, c.g) << c.depth;
    EXPECT_EQ(f.bmask, c.b) << c.depth;
    ASSERT_NE(backend.pixels(), nullptr);
    // A fresh frame is black.
    EXPECT_EQ(backend.pixel(1023, 767), 0u) << c.depth;
  }
}

TEST(OffscreenFrame, RefusesSizesItCannotHold) {
  host::OffscreenBackend backend;
  std::string error;
  EXPECT_FALSE(backend.open(0, 768, error));
  EXPECT_FALSE(error.empty());
  // Either side alone fits an int, but the product of 2^40 pixels does not fit in 32 bits; the
  // refusal must leave no frame.
  EXPECT_FALSE(backend.open(1 << 20, 1 << 20, error));
  EXPECT_EQ(backend.pixels(), nullptr);
}

TEST(OffscreenFrame, ActiveIsTheOpenFrame) {
  EXPECT_EQ(host::OffscreenBackend::active(), nullptr);
  {
    host::OffscreenBackend backend;
    std::string error;
    ASSERT_TRUE(backend.open(4, 4, error));
    EXPECT_EQ(host::OffscreenBackend::active(), &backend);
    backend.close();
    EXPECT_EQ(host::OffscreenBackend::active(), nullptr);
    // Opened again without a close, so that the destructor at the end of the scope is what clears
    // the active frame.
    ASSERT_TRUE(backend.open(4, 4, error));
  }
  EXPECT_EQ(host::OffscreenBackend::active(), nullptr);
}

void put_pixel(host::Backend& backend, int x, int y, uint32_t value) {
  host::FrameFormat f = backend.format();
  uint8_t* p = backend.pixels() + y * f.pitch + x * f.bytes_per_pixel;
  // Stores the low byte first, whatever the host's own order: 0xF800 at two bytes becomes 0x00,
  // 0xF8.
  for (int i = 0; i < f.bytes_per_pixel; ++i) p[i] = uint8_t(value >> (8 * i));
}

TEST(OffscreenFrame, PixelsReadBackAsValuesAndColours) {
  // The expected colours have 8 bits per channel. For 0x0821 each channel holds 1: five bits widen
  // to (1 << 3) | (1 >> 2) = 8 and six bits to (1 << 2) | (1 >> 4) = 4, while a full channel
  // widens to 255.
  struct Case {
    int depth;
    uint32_t value;
    uint8_t r, g, b;
  } cases[] = {
      {32, 0x123456, 0x12, 0x34, 0x56},
      {24, 0xABCDEF, 0xAB, 0xCD, 0xEF},
      {16, 0xFFFF, 255, 255, 255},
      {16, 0xF800, 255, 0, 0},
      {16, 0x07E0, 0, 255, 0},
      {16, 0x0821, 8, 4, 8},  // lowest step of each channel, widened by replication
      {15, 0x7C00, 255, 0, 0},
      {15, 0x03E0, 0, 255, 0},
      {8, 7, 10, 20, 30},  // palette entry 7 below
  };
  for (const Case& c : cases) {
    host::OffscreenBackend backend(c.depth);
    std::string error;
    ASSERT_TRUE(backend.open(16, 8, error));
    host::PaletteEntry entry{10, 20, 30, 0};
    // Loaded at every depth, though just the 8-bit case is expected to use it; entry 7 matches
    // that case's pixel value.
    backend.set_palette(7, 1, &entry);
    put_pixel(backend, 5, 3, c.value);
    EXPECT_EQ(backend.pixel(5, 3), c.value) << c.depth;
    EXPECT_EQ(backend.pixel(4, 3), 0u) << c.depth;
    EXPECT_EQ(backend.pixel(6, 3), 0u) << c.depth;
    std::vector<uint8_t> rgb = backend.rgb();
    // Three bytes per pixel with no row padding: (3 * 16 + 5) * 3 = 159.
    size_t at = (3 * 16 + 5) * 3;
    EXPECT_EQ(rgb[at], c.r) << c.depth << " " << std::hex << c.value;
    EXPECT_EQ(rgb[at + 1], c.g) << c.depth << " " << std::hex << c.value;
    EXPECT_EQ(rgb[at + 2], c.b) << c.depth << " " << std::hex << c.value;
  }
}

TEST(OffscreenFrame, PaletteLoadsOnlyInsideItsEntries) {
  host::OffscreenBackend backend(8);
  std::string error;
  ASSERT_TRUE(backend.open(4, 4, error));
  std::vector<host::PaletteEntry> colors(10, host::PaletteEntry{1, 2, 3, 0});
  // A range starting at -1 is refused whole: entry 0, which it would also cover, stays black.
  // Starting past the end and loading zero entries change nothing either.
  backend.set_palette(-1, 2, colors.data());
  backend.set_palette(256, 1, colors.data());
  backend.set_palette(0, 0, colors.data());
  for (const host::PaletteEntry& e : backend.palette()) ASSERT_EQ(e.r + e.g + e.b, 0);
  backend.set_palette(250, 10, colors.data());  // only 250..255 exist
  auto palette = backend.palette();
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[249].r, 0);
  EXPECT_EQ(palette[250].r, 1);
  EXPECT_EQ(palette[255].b, 3);
}

TEST(OffscreenFrame, SavesTheFrameAsPng) {
  host::OffscreenBackend backend(16);
  std::string error;
  ASSERT_TRUE(backend.open(20, 10, error));
  // Opposite corners in different colours show up a picture that is mirrored or has red and blue
  // swapped.
  put_pixel(backend, 0, 0, 0xF800);
  put_pixel(backend, 19, 9, 0x001F);
  const char* out = std::getenv("LUMGUI_TEST_OUT");
  std::string path = std::string(out ? out : ".") + "/offscreen_frame.png";
  ASSERT_TRUE(backend.save_png(path, error)) << error;
  auto picture = testsupport::read_png(path);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 20);
  ASSERT_EQ(picture->height, 10);
  EXPECT_EQ(picture->at(0, 0)[0], 255);
  EXPECT_EQ(picture->at(0, 0)[1], 0);
  EXPECT_EQ(picture->at(19, 9)[2], 255);
  EXPECT_EQ(picture->at(19, 9)[0], 0);
  std::remove(path.c_str());

  EXPECT_FALSE(backend.save_png("/nonexistent-dir/frame.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/frame.png"), std::string::npos) << error;
}

TEST(OffscreenFrame, RecordsUpdatesInOrder) {
  host::OffscreenBackend backend;
  std::string error;
  ASSERT_TRUE(backend.open(64, 64, error));
  backend.update(1, 2, 3, 4);
  backend.update(0, 0, 64, 64);
  // The second rectangle covers the first, yet both are kept: records are neither merged nor
  // dropped.
  EXPECT_EQ(backend.updates(), (std::vector<host::UpdateRect>{{1, 2, 3, 4}, {0, 0, 64, 64}}));
  backend.clear_updates();
  EXPECT_TRUE(backend.updates().empty());
}

// Input: each transition sets its event once and leaves its words behind.
class OffscreenInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(backend_.open(1024, 768, error));
  }
  // The next event, taken without waiting.
  int take() { return backend_.wait_input(0); }
  host::OffscreenBackend backend_;
};

TEST_F(OffscreenInput, ButtonsGiveOneValueNotASet) {
  struct Step {
    int button;
    bool pressed;
    int value;  // -1: no event
  } steps[] = {
      {host::kButtonLeft, true, 1},
      {host::kButtonLeft, false, 0},
      {host::kButtonRight, true, 2},
      {host::kButtonLeft, true, 1},    // the last press wins
      {host::kButtonRight, false, 0},  // releasing either gives 0
      {host::kButtonMiddle, true, 4},
      {host::kButtonMiddle, false, 0},
      {host::kWheelToward, true, 8},
      {host::kWheelToward, false, -1},
      {host::kWheelAway, true, 16},
      {host::kWheelAway, false, -1},
      {8, true, -1},  // side buttons are not part of the contract
  };
  // The move is taken before the buttons are used, so their events must repeat this position.
  backend_.inject_pointer(40, 30);
  ASSERT_EQ(take(), 1);
  for (const Step& s : steps) {
    backend_.inject_button(s.button, s.pressed);
    // A wheel turn is complete with its press, so its release is one of the inputs that post
    // nothing.
    if (s.value < 0) {
      EXPECT_EQ(take(), 0) << "button " << s.button << " pressed " << s.pressed;
      continue;
    }
    ASSERT_EQ(take(), 1) << "button " << s.button << " pressed " << s.pressed;
    EXPECT_EQ(backend_.button_value, s.value) << "button " << s.button << " pressed " << s.pressed;
    EXPECT_EQ(backend_.pointer_x, 40);
    EXPECT_EQ(backend_.pointer_y, 30);
  }
}

TEST_F(OffscreenInput, KeysGiveKeyDataAndTheDownFlag) {
  for (int code : {1, 28, 103, 105, 106, 108, 247}) {
    backend_.inject_key(code, true);
    ASSERT_EQ(take(), 2) << code;
    // The code sits in the upper half: 28 << 16 is 0x1C0000. Press and release give the same word
    // and differ in key_down alone.
    EXPECT_EQ(backend_.key_data, uint32_t(code) << 16) << code;
    EXPECT_EQ(backend_.key_down, 1) << code;
    backend_.inject_key(code, false);
    ASSERT_EQ(take(), 2) << code;
    EXPECT_EQ(backend_.key_data, uint32_t(code) << 16) << code;
    EXPECT_EQ(backend_.key_down, 0) << code;
  }
  EXPECT_EQ(take(), 0);
}

TEST_F(OffscreenInput, FastTransitionsAllArriveInOrder) {
  backend_.inject_button(host::kButtonLeft, true);
  backend_.inject_key(28, true);
  backend_.inject_key(28, true);  // held: the host repeats the press
  backend_.inject_button(host::kButtonLeft, false);
  backend_.inject_key(28, false);
  struct Seen {
    int event, value;
  } expected[] = {{1, 1}, {2, 1}, {2, 1}, {1, 0}, {2, 0}};
  // The words belong to the event last taken, not to the latest input: the first take gives button
  // value 1 although the release is already queued.
  for (const Seen& e : expected) {
    ASSERT_EQ(take(), e.event);
    EXPECT_EQ(e.event == 1 ? backend_.button_value.load() : backend_.key_down.load(), e.value);
  }
  EXPECT_EQ(take(), 0);
}

TEST_F(OffscreenInput, PlainMovesFoldAndKeepTheButtonValue) {
  backend_.inject_pointer(1, 1);
  backend_.inject_pointer(2, 2);
  backend_.inject_button(host::kButtonRight, true);
  backend_.inject_pointer(3, 3);
  backend_.inject_pointer(700, 500);
  // Four moves and a press arrive as three events. The first two moves fold into (2, 2), the press
  // stops the folding, and the last two fold into (700, 500).
  ASSERT_EQ(take(), 1);
  EXPECT_EQ(backend_.pointer_x, 2);
  EXPECT_EQ(backend_.button_value, 0);
  ASSERT_EQ(take(), 1);
  EXPECT_EQ(backend_.pointer_x, 2);  // the press where it happened
  EXPECT_EQ(backend_.button_value, 2);
  ASSERT_EQ(take(), 1);
  EXPECT_EQ(backend_.pointer_x, 700);
  EXPECT_EQ(backend_.pointer_y, 500);
  EXPECT_EQ(backend_.button_value, 2);
  EXPECT_EQ(take(), 0);
}

// A wheel turn is over once posted: the moves after it carry the buttons
// held, not the turn.
TEST_F(OffscreenInput, MovesAfterAWheelTurnCarryTheHeldButtons) {
  const struct {
    int held;   // button pressed before the turn, 0 for none
    int value;  // what the move after the turn carries
  } cases[] = {{0, 0}, {host::kButtonLeft, 1}, {host::kButtonRight, 2}};
  for (const auto& c : cases) {
    if (c.held) backend_.inject_button(c.held, true);
    backend_.inject_button(host::kWheelToward, true);
    backend_.inject_pointer(5, 6);
    // The release leaves nothing held, as the cases share one back end.
    if (c.held) backend_.inject_button(c.held, false);
    std::vector<int> values;
    while (take() == 1) values.push_back(backend_.button_value);
    // With left held the events are the press 1, the turn 8, the move 1 and the release 0; with
    // nothing held, the turn 8 and a move with 0.
    const std::vector<int> expected = c.held ? std::vector<int>{c.value, 8, c.value, 0} : std::vector<int>{8, c.value};
    EXPECT_EQ(values, expected) << "held " << c.held;
  }
}

TEST_F(OffscreenInput, WaitWakesOnInputFromAnotherThread) {
  std::thread source([this] { backend_.inject_key(57, true); });
  // -1 waits without a limit. The result is 2 whether the key comes before or after the wait
  // begins, since the event is queued.
  EXPECT_EQ(backend_.wait_input(-1), 2);
  EXPECT_EQ(backend_.key_data, 57u << 16);
  // Reached even when a check fails, as EXPECT does not return; destroying a thread that was not
  // joined would end the program.
  source.join();
}

TEST_F(OffscreenInput, InterruptWakesTheWaiterOnce) {
  std::thread stopper([this] { backend_.interrupt(); });
  // The interrupt ends the wait without an event and is used up by it: the next wait finds the
  // key, and the one after that finds nothing.
  EXPECT_EQ(backend_.wait_input(-1), 0);
  stopper.join();
  backend_.inject_key(1, true);
  EXPECT_EQ(backend_.wait_input(-1), 2);
  EXPECT_EQ(backend_.wait_input(0), 0);
}

}  // namespace
