#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Whether `text` is valid UTF-8 without control characters.
bool oneLineOfUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4 ||
        i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(PrintableTest, ControlsAndInvalidBytesAreEscapedTheRestKept) {
  struct Case {
    std::string value, shown;
  };
  const Case cases[] = {
      {"Boston Harbor", "Boston Harbor"},
      {"", ""},
      {"07-04\n", "07-04\\n"},
      {"\x1b[31mRED", "\\x1b[31mRED"},
      {"a\tb\rc\x7f\x01", "a\\tb\\rc\\x7f\\x01"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"it's 'a\\b'", "it's 'a\\b'"},  // a backslash is a character like any other
      {"\xff", "\\xff"},
      {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x90\x9f", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x90\x9f"},
      {"cut \xc3", "cut \\xc3"},                     // a sequence cut short
      {"\xe2\x80x", "\\xe2\\x80x"},                  // ... and followed by ASCII
      {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // ... in three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\x80stray", "\\x80stray"},                   // a continuation byte alone
      {"\xc2\x9b\x32J", "\\u009b2J"},                // the C1 control CSI
      {"line\xe2\x80\xa8next", "line\\u2028next"},   // the line separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = printable(c.value);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(oneLineOfUtf8(shown));
  }
}

TEST(PrintableTest, LongValuesEndInAnEllipsisAfterWholeCharactersAndEscapes) {
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string value;
    std::size_t limit;
    std::string shown;
  };
  const Case cases[] = {
      {"abcdefghij", 10, "abcdefghij"},              // exactly the limit: kept whole
      {"abcdefghijk", 10, "abcdefghi" + ellipsis},   // one more: cut with the ellipsis
      {"abcdefgh\nxyz", 10, "abcdefgh" + ellipsis},  // the escape "\n" would not fit whole
      {"abcdefg\x1bxyz", 10, "abcdefg" + ellipsis},  // nor "\x1b"
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, "\xc3\xa9\xc3\xa9\xc3\xa9" + ellipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(printable(c.value, c.limit), c.shown);
  }
  // The default limit, on a long path with a newline and a stray byte in it.
  const std::string path = "/tmp/" + std::string(200, 'x') + "\n\xff.png";
  const std::string shown = printable(path);
  EXPECT_TRUE(oneLineOfUtf8(shown));
  EXPECT_EQ(shown, "/tmp/" + std::string(kPrintableLimit - 6, 'x') + ellipsis);
}

}  // namespace
}  // namespace platform
