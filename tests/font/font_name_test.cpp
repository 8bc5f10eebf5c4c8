// Device-font names: the six fields, the style letters and the charset list.
#include "gfx/font/font_name.h"

#include <gtest/gtest.h>

#include <string>

#include "lumgui/font.h"

namespace {

std::string field(bool (*parse)(const char*, char*, int), const char* name, int size = LOGFONT_NAME_SIZE) {
  char out[CHARSET_LIST_SIZE];
  return parse(name, out, size) ? std::string(out) : "<none>";
}

TEST(FontNameTest, FieldsOfNames) {
  const struct {
    const char* name;
    const char *type, *family;
    int style, width, height;
    const char *charset, *second, *list;
  } cases[] = {
      {"ttf-dejavu-rrncnn-0-16-ISO8859-1,ISO8859-5", "ttf", "dejavu", 0, 0, 16, "ISO8859-1", "ISO8859-5",
       "ISO8859-1,ISO8859-5"},
      {"rbf-song-brnSun-16-16-GB2312-0", "rbf", "song", 0x2 | 0x10000 | 0x100000, 16, 16, "GB2312-0", "<none>",
       "GB2312-0"},
      {"*-averyveryverylongfamily-rrncnn-8-12-ISO8859-1", "*", "averyveryverylo", 0, 8, 12, "ISO8859-1", "<none>",
       "ISO8859-1"},
      {"rbf-fixed-rrncnn-8-12", "rbf", "fixed", 0, 8, -1, "<none>", "<none>", "<none>"},
      {"rbf-fixed-rrncnn-8x-12-A", "rbf", "fixed", 0, -1, 12, "A", "<none>", "A"},
      {"rbf-fixed-rr", "rbf", "fixed", -1, -1, -1, "<none>", "<none>", "<none>"},
      {"rbf-fixed", "rbf", "fixed", -1, -1, -1, "<none>", "<none>", "<none>"},
      {"fixed", "<none>", "<none>", -1, -1, -1, "<none>", "<none>", "<none>"},
      {"rbf-fixed-rrncnn-99999-12-A", "rbf", "fixed", 0, -1, 12, "A", "<none>", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field(ParseFontNameType, c.name), c.type);
    EXPECT_EQ(field(ParseFontNameFamily, c.name), c.family);
    EXPECT_EQ(ParseFontNameStyle(c.name), c.style);
    EXPECT_EQ(ParseFontNameWidth(c.name), c.width);
    EXPECT_EQ(fontGetHeightFromName(c.name), c.height);
    EXPECT_EQ(field(ParseFontNameCharset, c.name), c.charset);
    EXPECT_EQ(field(ParseFontNameSecondCharset, c.name), c.second);
    EXPECT_EQ(field(ParseFontNameCharsetList, c.name, CHARSET_LIST_SIZE), c.list);
  }
}

TEST(FontNameTest, TypesAndListEntries) {
  EXPECT_EQ(FontTypeFromName("RBF"), FONTTYPE_RBF);
  EXPECT_EQ(FontTypeFromName("vbf"), FONTTYPE_VBF);
  EXPECT_EQ(FontTypeFromName("TtF"), FONTTYPE_TTF);
  EXPECT_EQ(FontTypeFromName("t1f"), FONTTYPE_T1F);
  EXPECT_EQ(FontTypeFromName("*"), FONTTYPE_ANY);
  EXPECT_EQ(FontTypeFromName("otf"), -1);
  EXPECT_EQ(FontTypeFromName(nullptr), -1);

  const char* list = "ISO8859-1,BOGUS,A-VERY-LONG-CHARSET-NAME";
  char item[LOGFONT_NAME_SIZE];
  // Entries are returned by position without a check that the charset exists, so BOGUS comes back
  // as it is. The last one is cut to 15 characters plus the terminator.
  const char* expected[] = {"ISO8859-1", "BOGUS", "A-VERY-LONG-CHA"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(ParseCharsetListItem(list, k, item, sizeof item)) << k;
    EXPECT_STREQ(item, expected[k]);
  }
  // The list holds entries 0 to 2, so index 3 reports failure, which marks the end for a caller
  // that counts upwards.
  EXPECT_FALSE(ParseCharsetListItem(list, 3, item, sizeof item));
}

}  // namespace
