// Look-ups of the loaded layout: keys with and without regard to case, the
// first match, the auxiliary output's tables, pictures and record copies.
#include <cstdio>
#include <string>

#include "layout/layout_fixture.h"
#include "support/temp_files.h"
#include "support/test_app.h"

namespace layout_test {
namespace {

// Holds one layout whose keys are made to collide, so that each look-up rule gives a different
// answer. SetUp only builds the text and the picture files; a test loads it itself, after it has
// chosen the outputs, the reader or the auxiliary file.
class LayoutLookupTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The widths identify the pictures in the checks: 9 is the logo and 4 the arrow, whatever key
    // or table they were reached by.
    logo_ = picture_file("logo.png", 9);
    arrow_ = picture_file("arrow.png", 4);
    // Only startmenu has a bmpnumber line, which lets a test show that the count does not turn
    // into a picture of that name.
    layout_.extra_sections =
        "[popupmenu]\npopup_arrow=" + arrow_ + "\n\n[startmenu]\nbmpnumber=1\nstart_logo=" + logo_ + "\n";
    // "btn_ok" and "Btn_OK" differ only in case. A look-up that ignores case stops at the first,
    // and an exact one can reach both.
    layout_.page("mainmenu", page_lines(3,
                                        control("btn_ok", "button", "OK", 10, 20, 80, 26) +
                                            control("Btn_OK", "button", "Second", 1, 1, 1, 1) +
                                            control("tipinfo", "static", "Tip", 0, 700, 1024, 68),
                                        2, "logo=" + logo_ + "\nmissing=" + dir_.file("none.png") + "\n"));
    layout_.page("setup",
                 page_lines(1, control("title", "static", "Setup", 1, 2, 3, 4), 1, "setup_logo=" + logo_ + "\n"));
    layout_.page("empty", page_lines(0, ""));
    // The page's key equals the first page's except for case. It is the fourth page, so valid page
    // indexes run from 0 to 3.
    layout_.page("MainMenu", page_lines(1, control("late", "static", "Late", 5, 5, 5, 5)));
  }

  LayoutText layout_;
  std::string logo_, arrow_;
};

TEST_F(LayoutLookupTest, ControlsAreFoundWithoutRegardToCasePicturesExactly) {
  ASSERT_EQ(load(layout_), 1);
  ControlLayout* record = nullptr;
  // Neither key is spelt as in the file. The page resolves to "mainmenu" and the control to
  // "btn_ok", because the search takes the earliest match in file order, not the closest spelling.
  ASSERT_EQ(GetControlLayout("MainMenu", "BTN_OK", &record), 1);
  EXPECT_STREQ(record->name, "btn_ok") << "the first page and the first entry of that key win";
  EXPECT_STREQ(record->caption, "OK");
  EXPECT_EQ(record->x, 10);
  EXPECT_EQ(record->h, 26);
  EXPECT_EQ(GetControlLayout("MAINMENU", "late", &record), 0) << "a later page of the same key is never reached";

  Bitmap picture{};
  // The control look-up above accepted this page spelling, but the picture look-up does not.
  // Callers have to pass picture keys exactly as the layout writes them.
  EXPECT_EQ(GetLayoutBitmap("MainMenu", "logo", &picture), 0);
  EXPECT_EQ(GetLayoutBitmap("mainmenu", "LOGO", &picture), 0);
  ASSERT_EQ(GetLayoutBitmap("mainmenu", "logo", &picture), 1);
  EXPECT_EQ(picture.width, 9u);
  EXPECT_EQ(GetLayoutBitmap("setup", "logo", &picture), 0) << "another page's picture";
}

TEST_F(LayoutLookupTest, AnUnknownKeyAnswersZeroWithTheFirstRecord) {
  // A non-null start value that is no record shows that the look-up itself clears the pointer when
  // nothing is loaded.
  ControlLayout* record = reinterpret_cast<ControlLayout*>(this);
  EXPECT_EQ(GetControlLayout("mainmenu", "btn_ok", &record), 0);
  EXPECT_EQ(record, nullptr) << "nothing loaded";
  ASSERT_EQ(load(layout_), 1);
  ControlLayout* first = nullptr;
  ASSERT_EQ(GetControlLayout("mainmenu", "btn_ok", &first), 1);
  // The rows cover a page without controls, a control that belongs to another page, an unknown
  // page, null for either key, and a trailing space, which is not trimmed.
  const struct {
    const char* page;
    const char* control;
  } cases[] = {{"empty", "btn_ok"}, {"empty", ""},         {"setup", "btn_ok"},    {"nopage", "btn_ok"},
               {nullptr, "btn_ok"}, {"mainmenu", nullptr}, {"mainmenu", "btn_ok "}};
  for (const auto& c : cases) {
    // Reset for each row, so the first record found afterwards must come from this call. Since a
    // miss also hands out a usable record, a caller has to go by the result and not by the
    // pointer.
    record = nullptr;
    EXPECT_EQ(GetControlLayout(c.page, c.control, &record), 0)
        << (c.page ? c.page : "null") << "/" << (c.control ? c.control : "null");
    EXPECT_EQ(record, first);
  }
  EXPECT_EQ(GetControlLayout("nopage", "btn_ok", nullptr), 0);
}

TEST_F(LayoutLookupTest, AMissingPictureIsFoundEmpty) {
  ASSERT_EQ(load(layout_), 1);
  Bitmap picture{};
  // A value left over in the caller's bitmap must be overwritten. The look-up still answers 1, so
  // callers tell a missing picture by its width of 0 or its null pixels.
  picture.width = 77;
  ASSERT_EQ(GetLayoutBitmap("mainmenu", "missing", &picture), 1);
  EXPECT_EQ(picture.width, 0u);
  EXPECT_EQ(picture.pixels, nullptr);

  // The layout is freed before the graphics table is exchanged, so that no picture made through
  // the old table is still held when the empty one takes over.
  FreeLayout();
  LayoutGraphicsOps none{};  // no graphics layer: every picture stays empty
  SetLayoutGraphicsOps(&none);
  ASSERT_EQ(load(layout_), 1);
  ASSERT_EQ(GetLayoutBitmap("mainmenu", "logo", &picture), 1);
  EXPECT_EQ(picture.width, 0u);
  EXPECT_EQ(SystemInfo.background_pixel, 0u);
}

// Both menu sections are one table; a "bmpnumber" key there is no picture.
TEST_F(LayoutLookupTest, MenuPicturesAreSearchedTogether) {
  for (Reader reader : {Reader::kObject, Reader::kFile}) {
    ASSERT_EQ(load(layout_, reader), 1);
    Bitmap picture{};
    // Each picture is asked for under the other section's name. Either name leads to the shared
    // table, but the name itself must match exactly, as the "PopupMenu" check shows.
    EXPECT_EQ(GetLayoutBitmap("popupmenu", "start_logo", &picture), 1) << reader_name(reader);
    EXPECT_EQ(picture.width, 9u);
    EXPECT_EQ(GetLayoutBitmap("startmenu", "popup_arrow", &picture), 1) << reader_name(reader);
    EXPECT_EQ(picture.width, 4u);
    EXPECT_EQ(GetLayoutBitmap("startmenu", "bmpnumber", &picture), 0) << reader_name(reader);
    EXPECT_EQ(GetLayoutBitmap("PopupMenu", "start_logo", &picture), 0) << reader_name(reader);
  }
}

TEST_F(LayoutLookupTest, WithOneOutputTheAuxiliaryLookUpsFindNothing) {
  ASSERT_EQ(load(layout_), 1);
  ControlLayout* record = nullptr;
  Bitmap picture{};
  EXPECT_EQ(GetAuxControlLayout("mainmenu", "btn_ok", &record), 0);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(GetAuxLayoutBitmap("mainmenu", "logo", &picture), 0);
  EXPECT_EQ(GetAuxLayoutBitmap("popupmenu", "popup_arrow", &picture), 0);
}

TEST_F(LayoutLookupTest, WithTwoOutputsOnlyTheAuxiliaryPagesAreFoundExactly) {
  set_outputs(2);
  ASSERT_EQ(load(layout_), 1);
  ControlLayout* main_record = nullptr;
  ControlLayout* record = nullptr;
  ASSERT_EQ(GetControlLayout("setup", "title", &record), 1);
  // Cleared after the hit above, so the null after the miss proves that the auxiliary look-up
  // leaves the pointer alone. GetControlLayout behaves differently and hands out the first record
  // on a miss.
  record = nullptr;
  EXPECT_EQ(GetAuxControlLayout("setup", "title", &record), 0) << "setup is no auxiliary page";
  EXPECT_EQ(record, nullptr) << "a miss leaves the out value";

  ASSERT_EQ(GetControlLayout("mainmenu", "btn_ok", &main_record), 1);
  ASSERT_EQ(GetAuxControlLayout("mainmenu", "btn_ok", &record), 1);
  EXPECT_NE(record, main_record) << "the auxiliary output has records of its own";
  EXPECT_STREQ(record->caption, "OK");
  EXPECT_EQ(record->w, 80);
  // The main look-up would stop at "btn_ok" for this key. Here the exact comparison passes over it
  // and reaches the second entry.
  ASSERT_EQ(GetAuxControlLayout("mainmenu", "Btn_OK", &record), 1);
  EXPECT_STREQ(record->caption, "Second") << "control keys compared exactly";
  EXPECT_EQ(GetAuxControlLayout("mainmenu", "BTN_OK", &record), 0);
  // "MainMenu" is now a page of its own, and it has no "btn_ok". The same comparison makes its
  // "late" control reachable, which the main look-up cannot do.
  EXPECT_EQ(GetAuxControlLayout("MainMenu", "btn_ok", &record), 0) << "page keys compared exactly";
  ASSERT_EQ(GetAuxControlLayout("MainMenu", "late", &record), 1);
  EXPECT_STREQ(record->caption, "Late");

  Bitmap picture{}, main_picture{};
  ASSERT_EQ(GetLayoutBitmap("mainmenu", "logo", &main_picture), 1);
  ASSERT_EQ(GetAuxLayoutBitmap("mainmenu", "logo", &picture), 1);
  EXPECT_EQ(picture.width, 9u);
  // Same width but other pixels: the picture was loaded a second time for the auxiliary output.
  EXPECT_NE(picture.pixels, main_picture.pixels);
  EXPECT_EQ(GetAuxLayoutBitmap("setup", "setup_logo", &picture), 0);
}

TEST_F(LayoutLookupTest, APageOfTheAuxiliaryFileTakesItsRectanglesFromThere) {
  set_outputs(2);
  const std::string aux_path = dir_.file("720x576.cfg");
  // The auxiliary file holds "mainmenu" alone, with the same controls in other rectangles.
  // "MainMenu" is left out on purpose, to show what a page takes when the file lacks it.
  testsupport::write_file(aux_path, "[menuinfo]\nlanguage_num=2\n\n[mainmenu]\n" +
                                        page_lines(3, control("btn_ok", "button", "OK", 5, 6, 40, 20) +
                                                          control("Btn_OK", "button", "Second", 1, 1, 1, 1) +
                                                          control("tipinfo", "static", "Tip", 0, 500, 720, 76)));
  std::snprintf(AUXSETCFILEPATH, sizeof AUXSETCFILEPATH, "%s", aux_path.c_str());
  const int loaded = load(layout_);
  // The path is a global, so it is cleared before the result is asserted. A failing ASSERT returns
  // at once and would leave the path set for the tests that follow.
  AUXSETCFILEPATH[0] = '\0';
  ASSERT_EQ(loaded, 1);
  ControlLayout* record = nullptr;
  ASSERT_EQ(GetAuxControlLayout("mainmenu", "btn_ok", &record), 1);
  EXPECT_EQ(record->w, 40);
  EXPECT_EQ(record->y, 6);
  ASSERT_EQ(GetControlLayout("mainmenu", "btn_ok", &record), 1);
  EXPECT_EQ(record->w, 80) << "the main output keeps its own";
  ASSERT_EQ(GetAuxControlLayout("MainMenu", "late", &record), 1) << "a page the file lacks reads as on the main output";
  EXPECT_EQ(record->w, 5);
}

// The auxiliary output reads the menu pictures again only when the main
// output has the id 3; otherwise both outputs share one table.
TEST_F(LayoutLookupTest, AuxiliaryMenuPicturesAreSharedUnlessTheMainOutputIsThree) {
  set_outputs(2);
  // With 3 the auxiliary output has pictures of its own and the pixel pointers differ; with 1 both
  // look-ups give the same pointer. The main output must be set before the load, which decides
  // this.
  for (int main_output : {3, 1}) {
    test_app::main_output() = main_output;
    ASSERT_EQ(load(layout_), 1);
    Bitmap main_picture{}, picture{};
    ASSERT_EQ(GetLayoutBitmap("startmenu", "start_logo", &main_picture), 1);
    ASSERT_EQ(GetAuxLayoutBitmap("popupmenu", "start_logo", &picture), 1) << "main output " << main_output;
    EXPECT_EQ(picture.width, 9u);
    EXPECT_EQ(picture.pixels == main_picture.pixels, main_output != 3) << "main output " << main_output;
  }
}

TEST_F(LayoutLookupTest, CopiesAtMostThePagesRecords) {
  ASSERT_EQ(load(layout_), 1);
  ControlLayout buffer[6];
  // Marks each record, so that one the copy does not reach can be told from one it writes.
  for (ControlLayout& r : buffer) {
    r = ControlLayout{};
    std::snprintf(r.name, sizeof r.name, "untouched");
  }
  // Six are asked for and the page has three, so records 0 to 2 are written and 3 to 5 keep their
  // mark. The result is still 1: a cut count is not reported.
  ASSERT_EQ(CopyWindowControlLayouts(0, 6, buffer), 1);
  EXPECT_STREQ(buffer[0].name, "btn_ok");
  EXPECT_STREQ(buffer[2].name, "tipinfo");
  EXPECT_STREQ(buffer[3].name, "untouched") << "a count past the page's entries is cut to them";
  EXPECT_STREQ(buffer[5].name, "untouched");
  ASSERT_EQ(CopyWindowControlLayouts(1, 6, buffer), 1);
  EXPECT_STREQ(buffer[0].name, "title");
  // This is what the copy of page 0 left in the buffer, so the two copies must run in this order.
  EXPECT_STREQ(buffer[1].name, "Btn_OK") << "only the page's one record is copied";
  EXPECT_EQ(CopyWindowControlLayouts(2, 4, buffer), 1) << "a page without controls";
  EXPECT_EQ(CopyWindowControlLayouts(0, 0, buffer), 1);

  const struct {
    int page, n;
    // The refused arguments: a page before the first, the index 4 just past the last, a negative
    // count, and a null buffer with a record to copy.
    ControlLayout* buffer;
  } refused[] = {{-1, 1, buffer}, {4, 1, buffer}, {0, -1, buffer}, {0, 1, nullptr}};
  for (const auto& c : refused)
    EXPECT_EQ(CopyWindowControlLayouts(c.page, c.n, c.buffer), 0) << "page " << c.page << ", n " << c.n;
  FreeLayout();
  EXPECT_EQ(CopyWindowControlLayouts(0, 1, buffer), 0) << "nothing loaded";
}

}  // namespace
}  // namespace layout_test
