// The registry of control classes: names, refusals, list order, class info
// and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumgui.h"
#include "window/control_classes.h"

namespace {

// The tests compare only the addresses of these two procedures. Their different results keep the
// bodies distinct, so a linker that merges identical functions cannot give them one address.
LRESULT proc_a(HWND, int, WPARAM, LPARAM) { return 1; }
LRESULT proc_b(HWND, int, WPARAM, LPARAM) { return 2; }

// Each value field gets a different nonzero value, so a copy that swaps or drops a field shows up.
// The second member is the mask, left at 0 here; tests that need a mask set it themselves.
WindowClassInfo ClassInfo(const char* name) { return WindowClassInfo{name, 0, 0x11, 0x22, 0x33, 0x44, proc_a, 0x55}; }

// Every test starts and ends with an empty registry.
class ControlClassTest : public ::testing::Test {
 protected:
  // TearDown of one test is followed directly by SetUp of the next, so terminating an already
  // empty registry has to be harmless.
  void SetUp() override { TermControlClasses(); }
  void TearDown() override { TermControlClasses(); }

  // The info record is gone when this returns, so later lookups can succeed only if the registry
  // took its own copy of the fields.
  static int Add(const char* name) {
    WindowClassInfo info = ClassInfo(name);
    return AddNewControlClass(&info);
  }

  // The names of a list, from the given entry to its end.
  static std::vector<std::string> ListFrom(const ControlClassEntry* entry) {
    // A null entry gives an empty vector. Entries ahead of the given one are not seen, so a check
    // of a whole list must start from its first class.
    std::vector<std::string> names;
    for (; entry; entry = entry->next) names.emplace_back(entry->name);
    return names;
  }
};

TEST_F(ControlClassTest, AddCopiesEveryFieldWhateverTheMask) {
  WindowClassInfo info = ClassInfo("static");
  // Registration must ignore the mask. With 0 in it, a registry that honoured it would leave the
  // fields below unset.
  info.mask = 0;
  ASSERT_EQ(AddNewControlClass(&info), 0);
  const ControlClassEntry* entry = FindControlClass("static");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->name, "STATIC");
  EXPECT_EQ(entry->style, 0x11u);
  EXPECT_EQ(entry->ex_style, 0x22u);
  EXPECT_EQ(entry->cursor, 0x33u);
  EXPECT_EQ(entry->background_pixel, 0x44u);
  EXPECT_EQ(entry->proc, &proc_a);
  EXPECT_EQ(entry->additional_data, 0x55u);
  // A new class starts without windows, which is also the state in which RemoveControlClass
  // accepts it.
  EXPECT_EQ(entry->window_count, 0);
}

TEST_F(ControlClassTest, RefusedNamesAnswerTheirCodesAndChangeNothing) {
  // This makes the first two cases below duplicates, one in the same spelling and one differing
  // only in case.
  ASSERT_EQ(Add("static"), 0);
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"static", ERR_CLASS_INVALID_NAME},
      {"STATIC", ERR_CLASS_INVALID_NAME},
      {"9lives", ERR_CLASS_INVALID_NAME},
      {"_private", ERR_CLASS_INVALID_NAME},
      {"", ERR_CLASS_INVALID_NAME},
      {nullptr, ERR_CLASS_INVALID_NAME},
      {"abcdefghijklmnop", ERR_CLASS_NAME_TOO_LONG},  // 16 letters
      {"abcdefghijklmnopqrstuvwxyz", ERR_CLASS_NAME_TOO_LONG},
  };
  for (const Case& c : cases) {
    // Streaming a null char pointer is undefined, so the null case needs a printable text.
    const char* shown = c.name ? c.name : "(null)";
    EXPECT_EQ(Add(c.name), c.code) << shown;
  }
  // A name that is too long left no class of its first 15 letters behind.
  EXPECT_EQ(FindControlClass("abcdefghijklmno"), nullptr);
  // Exactly one entry after all the refusals proves that neither duplicate was linked in a second
  // time.
  EXPECT_EQ(ListFrom(FindControlClass("static")), std::vector<std::string>{"STATIC"});
  EXPECT_EQ(AddNewControlClass(nullptr), ERR_CLASS_INVALID_NAME);
}

TEST_F(ControlClassTest, FifteenLettersAreTheLongestName) {
  EXPECT_EQ(Add("abcdefghijklmno"), 0);
  // The first 15 letters equal the class just registered, yet the answer is the length code and
  // not the duplicate's ERR_CLASS_INVALID_NAME. The length is therefore judged on the full name,
  // before anything is cut to 15.
  EXPECT_EQ(Add("abcdefghijklmnop"), ERR_CLASS_NAME_TOO_LONG);
  ASSERT_NE(FindControlClass("abcdefghijklmno"), nullptr);
  EXPECT_STREQ(FindControlClass("abcdefghijklmno")->name, "ABCDEFGHIJKLMNO");
}

TEST_F(ControlClassTest, NamesDifferingOnlyInCaseAreOneClass) {
  ASSERT_EQ(Add("ListView"), 0);
  const ControlClassEntry* entry = FindControlClass("ListView");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->name, "LISTVIEW");
  // Comparing entry pointers, not just names, shows that every spelling leads to the same record.
  EXPECT_EQ(FindControlClass("LISTVIEW"), entry);
  EXPECT_EQ(FindControlClass("listview"), entry);
  EXPECT_EQ(Add("listVIEW"), ERR_CLASS_INVALID_NAME);
}

TEST_F(ControlClassTest, ALetterKeepsItsClassesInOrderOfRegistration) {
  // Five of the six names begin with S, one of them in upper case. "button" is registered among
  // them to show that another letter's class does not end up in their list.
  for (const char* name : {"static", "button", "sledit", "scrollview", "spintime", "Segrate"})
    ASSERT_EQ(Add(name), 0) << name;
  EXPECT_EQ(ListFrom(FindControlClass("static")),
            (std::vector<std::string>{"STATIC", "SLEDIT", "SCROLLVIEW", "SPINTIME", "SEGRATE"}));
  EXPECT_EQ(ListFrom(FindControlClass("button")), std::vector<std::string>{"BUTTON"});

  // A class removed and registered again goes to the end of its list.
  ASSERT_EQ(RemoveControlClass("sledit"), 0);
  // Had the removal left the old entry behind, this would be refused as a duplicate.
  ASSERT_EQ(Add("sledit"), 0);
  EXPECT_EQ(ListFrom(FindControlClass("static")),
            (std::vector<std::string>{"STATIC", "SCROLLVIEW", "SPINTIME", "SEGRATE", "SLEDIT"}));
}

TEST_F(ControlClassTest, LookUpsUseTheFirstFifteenLettersOfALongerName) {
  ASSERT_EQ(Add("monthcalendarxy"), 0);
  const ControlClassEntry* entry = FindControlClass("monthcalendarxy");
  ASSERT_NE(entry, nullptr);
  // Sixteen letters here, cut to the registered fifteen. A lookup truncates where
  // AddNewControlClass refuses.
  EXPECT_EQ(FindControlClass("MonthCalendarXYZ"), entry);
  EXPECT_EQ(FindControlClass("monthcalendarxy_and_more"), entry);
  // Fourteen letters must not match, so the comparison covers the whole cut name and is not a
  // prefix test.
  EXPECT_EQ(FindControlClass("monthcalendarx"), nullptr);
  // Removal cuts the name the same way: these 18 letters shorten to MONTHCALENDARXY and take that
  // class out.
  EXPECT_EQ(RemoveControlClass("MONTHCALENDARXYZZY"), 0);
  EXPECT_EQ(FindControlClass("monthcalendarxy"), nullptr);
}

TEST_F(ControlClassTest, FindAnswersNullForBadOrUnknownNames) {
  ASSERT_EQ(Add("edit"), 0);
  // The cast gives the braced list one element type, since nullptr alone would not deduce to const
  // char*. "edi" and "edits" catch a comparison that stops at the shorter name, and "ledit"
  // belongs to another letter.
  for (const char* name : {(const char*)nullptr, "", "1edit", "_edit", " edit", "edi", "edits", "ledit"})
    EXPECT_EQ(FindControlClass(name), nullptr) << (name ? name : "(null)");
}

TEST_F(ControlClassTest, ClassInfoCopiesOnlyTheMaskedFields) {
  struct Fields {
    DWORD style, ex_style;
    HCURSOR cursor;
    DWORD background_pixel;
    WNDPROC proc;
    DWORD additional_data;
  };
  const Fields registered{0x11, 0x22, 0x33, 0x44, proc_a, 0x55};
  // No value is shared with the registered set, so each field of a result reveals which side it
  // came from.
  const Fields other{0x66, 0x77, 0x88, 0x99, proc_b, 0xAA};
  // Each field of `to` as it must be after copying `from` under `mask`.
  auto expected = [](const Fields& from, const Fields& to, DWORD mask) {
    Fields f = to;
    // One mask bit governs both style words. The comma keeps both assignments under the condition.
    if (mask & WCI_STYLE) f.style = from.style, f.ex_style = from.ex_style;
    if (mask & WCI_CURSOR) f.cursor = from.cursor;
    if (mask & WCI_BACKGROUND) f.background_pixel = from.background_pixel;
    if (mask & WCI_PROC) f.proc = from.proc;
    if (mask & WCI_ADDITIONAL_DATA) f.additional_data = from.additional_data;
    return f;
  };
  // The record is generic because it is a WindowClassInfo after a get and a ControlClassEntry
  // after a set; both use the same field names.
  auto expect_fields = [](const auto& record, const Fields& f, const std::string& what) {
    EXPECT_EQ(record.style, f.style) << what;
    EXPECT_EQ(record.ex_style, f.ex_style) << what;
    EXPECT_EQ(record.cursor, f.cursor) << what;
    EXPECT_EQ(record.background_pixel, f.background_pixel) << what;
    EXPECT_EQ(record.proc, f.proc) << what;
    EXPECT_EQ(record.additional_data, f.additional_data) << what;
  };
  auto info_with = [](const Fields& f, DWORD mask) {
    return WindowClassInfo{"Button",           mask,   f.style,          f.ex_style, f.cursor,
                           f.background_pixel, f.proc, f.additional_data};
  };

  // No bit, each of the five bits alone, all five together, and one pair, so a bit that moves a
  // neighbour's field is caught.
  for (DWORD mask : {0x0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x1Fu, 0x9u}) {
    TermControlClasses();
    WindowClassInfo info = info_with(registered, 0);
    ASSERT_EQ(AddNewControlClass(&info), 0);
    const std::string shown = "mask " + std::to_string(mask);

    // Operation 1 reads from the class into the record. Unmasked fields must keep the values the
    // caller put there.
    WindowClassInfo got = info_with(other, mask);
    ASSERT_EQ(ControlClassInfo(&got, 1), 0) << shown;
    expect_fields(got, expected(registered, other, mask), "get " + shown);

    // Operations 2 and 0 must both write the masked fields from the record into the class.
    for (int set_operation : {2, 0}) {
      WindowClassInfo set = info_with(other, mask);
      ASSERT_EQ(ControlClassInfo(&set, set_operation), 0) << shown;
      expect_fields(*FindControlClass("button"), expected(other, registered, mask),
                    "set " + std::to_string(set_operation) + " " + shown);
      // A set under the full mask brings back every registered value, so the next operation starts
      // from the same state as the first.
      WindowClassInfo restore = info_with(registered, 0x1F);
      ASSERT_EQ(ControlClassInfo(&restore, 2), 0);
    }
  }
}

TEST_F(ControlClassTest, ClassInfoOfAnUnknownClassIsRefused) {
  ASSERT_EQ(Add("button"), 0);
  for (const char* name : {(const char*)nullptr, "buttons", "9button", ""}) {
    WindowClassInfo info = ClassInfo(name);
    info.mask = 0x1F;
    EXPECT_EQ(ControlClassInfo(&info, 1), ERR_CLASS_INVALID_NAME) << (name ? name : "(null)");
    EXPECT_EQ(ControlClassInfo(&info, 2), ERR_CLASS_INVALID_NAME) << (name ? name : "(null)");
  }
  EXPECT_EQ(ControlClassInfo(nullptr, 1), ERR_CLASS_INVALID_NAME);
}

TEST_F(ControlClassTest, AClassWithWindowsCannotBeRemoved) {
  ASSERT_EQ(Add("button"), 0);
  ControlClassEntry* entry = FindControlClass("button");
  ASSERT_NE(entry, nullptr);

  // The count is written directly into the entry; no window is created in this test. Any nonzero
  // count must block the removal, hence both 2 and 1.
  entry->window_count = 2;
  EXPECT_EQ(RemoveControlClass("button"), ERR_CLASS_INVALID_NAME);
  entry->window_count = 1;
  EXPECT_EQ(RemoveControlClass("BUTTON"), ERR_CLASS_INVALID_NAME);
  EXPECT_EQ(FindControlClass("button"), entry);

  entry->window_count = 0;
  EXPECT_EQ(RemoveControlClass("Button"), 0);
  EXPECT_EQ(FindControlClass("button"), nullptr);
  // The class is gone now, so a second removal gets the same code as an unknown name.
  EXPECT_EQ(RemoveControlClass("button"), ERR_CLASS_INVALID_NAME);
}

TEST_F(ControlClassTest, RemoveRefusesBadAndUnknownNames) {
  ASSERT_EQ(Add("combobox"), 0);
  for (const char* name : {(const char*)nullptr, "", "1combobox", "combo", "comboboxes"})
    EXPECT_EQ(RemoveControlClass(name), ERR_CLASS_INVALID_NAME) << (name ? name : "(null)");
  EXPECT_NE(FindControlClass("combobox"), nullptr);
}

TEST_F(ControlClassTest, RemovingFromTheMiddleKeepsTheRestOfTheList) {
  // All three share the letter T. Taking out the middle entry tests the link around it, and taking
  // out the first afterwards tests that the head of the list moves on to TABS.
  for (const char* name : {"toolbar", "trackbar", "tabs"}) ASSERT_EQ(Add(name), 0);
  ASSERT_EQ(RemoveControlClass("trackbar"), 0);
  EXPECT_EQ(ListFrom(FindControlClass("toolbar")), (std::vector<std::string>{"TOOLBAR", "TABS"}));
  ASSERT_EQ(RemoveControlClass("toolbar"), 0);
  EXPECT_EQ(ListFrom(FindControlClass("tabs")), std::vector<std::string>{"TABS"});
}

TEST_F(ControlClassTest, TerminationLeavesAnEmptyRegistry) {
  // Two names share the letter S, so termination has to walk a list with more than one entry as
  // well as clear several letters.
  const char* names[] = {"static", "sledit", "button", "edit", "ListView", "zoom"};
  for (const char* name : names) ASSERT_EQ(Add(name), 0) << name;
  TermControlClasses();
  for (const char* name : names) EXPECT_EQ(FindControlClass(name), nullptr) << name;
  // The lists are usable again afterwards.
  EXPECT_EQ(Add("static"), 0);
  EXPECT_EQ(ListFrom(FindControlClass("static")), std::vector<std::string>{"STATIC"});
}

}  // namespace
