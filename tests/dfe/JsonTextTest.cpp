// Text written as a JSON string: escapes as JSON requires, valid UTF-8 kept, and every byte that
// is not part of valid UTF-8 written as U+FFFD so that the output always parses.
#include <gtest/gtest.h>

#include <string>

#include "JsonText.h"

namespace lumidoc {
namespace {

TEST(JsonString, EscapesAndEncodings) {
  struct Case {
    const char *name;
    std::string text, json;
  } const cases[] = {
      {"plain", "nota.xml", "\"nota.xml\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line breaks and tab", "a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {"other controls", std::string("a\x01\x1f", 3) + std::string(1, '\0'),
       "\"a\\u0001\\u001f\\u0000\""},
      {"two-byte UTF-8 kept", "relat\xc3\xb3rio", "\"relat\xc3\xb3rio\""},
      {"three and four bytes kept", "\xe2\x82\xac \xf0\x9f\x93\x84",
       "\"\xe2\x82\xac \xf0\x9f\x93\x84\""},
      {"Windows-1252 byte", "relat\xf3rio.xml", "\"relat\\ufffdrio.xml\""},
      {"stray continuation byte", "a\x80z", "\"a\\ufffdz\""},
      {"sequence cut short at the end", "a\xc3", "\"a\\ufffd\""},
      {"sequence cut short before ASCII", "\xe2\x82z", "\"\\ufffd\\ufffdz\""},
      {"overlong form", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
      {"overlong three bytes", "\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},
      {"surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"last code point kept", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.name;
    std::string appended = "[";
    AppendJsonString(appended, c.text);
    EXPECT_EQ(appended, "[" + c.json) << c.name;
  }
}

}  // namespace
}  // namespace lumidoc
