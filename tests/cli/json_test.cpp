// The JSON writer: what it writes reads back as the same values, with the commas, escapes and
// number forms JSON asks for.
#include "cli/json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/cli/json_reader.h"

namespace cli {
namespace {

using testing::JsonValue;
using testing::parseJson;

// Checks the JSON writer in two ways: by parsing its output with a separate reader, and by
// comparing the exact text where the form matters. Each test drives a writer through begin, key,
// value and end calls, where a member's value follows its key or comes with it in one member call,
// and the writer places the commas. readBack fails the test when the text does not parse and hands
// the parsed value to the checks. The exact text is needed as well because several spellings of a
// number or an escape read back the same.
JsonValue readBack(const JsonWriter& json) {
  JsonValue value;
  EXPECT_TRUE(parseJson(json.text(), &value)) << json.text();
  return value;
}

TEST(JsonWriter, NestedObjectsAndArraysReadBackWithTheirMembersInOrder) {
  JsonWriter json;
  json.beginObject();
  json.key("empty");
  json.beginArray();
  json.endArray();
  json.key("list");
  // The items change kind on purpose: a number, an object, an array and a text. A comma has to
  // follow a closed object or array just as it follows a plain value, and none may come right
  // after an opening bracket.
  json.beginArray();
  json.number(1);
  json.beginObject();
  json.key("a");
  json.null();
  json.key("b");
  json.boolean(false);
  json.endObject();
  json.beginArray();
  json.boolean(true);
  json.endArray();
  json.string("x");
  json.endArray();
  json.key("none");
  json.beginObject();
  json.endObject();
  json.endObject();

  const JsonValue value = readBack(json);
  ASSERT_TRUE(value.isObject());
  EXPECT_EQ(value.names(), (std::vector<std::string>{"empty", "list", "none"}));
  EXPECT_TRUE(value["empty"].isArray());
  EXPECT_TRUE(value["empty"].items.empty());
  const JsonValue& list = value["list"];
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[0].number, 1.0);
  EXPECT_EQ(list.items[1].names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(list.items[1]["a"].isNull());
  EXPECT_TRUE(list.items[1]["b"].isBoolean());
  EXPECT_FALSE(list.items[1]["b"].boolean);
  // at(0) throws if the inner array came back empty, which fails the test instead of reading past
  // the end.
  EXPECT_TRUE(list.items[2].items.at(0).boolean);
  EXPECT_EQ(list.items[3].text, "x");
  EXPECT_TRUE(value["none"].isObject());
  EXPECT_TRUE(value["none"].members.empty());
}

TEST(JsonWriter, MembersWriteTheirNameAndTheValueOfItsKind) {
  JsonWriter json;
  json.beginObject();
  json.member("text", "a \"quoted\" word");  // a text, not a boolean
  json.member("owned", std::string("\xC3\xA9t\xC3\xA9"));
  json.member("small", std::int16_t{-7});
  json.member("int", 2147483647);
  // This is 2 to the power 53 plus 1, which a double cannot hold. Written by way of a double it
  // would end in 992.
  json.member("wide", std::int64_t{9007199254740993});
  json.member("double", 0.1);
  // A float has to be written in its own shortest form, 0.1. Widened to double first it would read
  // 0.10000000149011612.
  json.member("float", 0.1f);
  json.member("yes", true);
  json.member("none", nullptr);
  json.key("list");
  json.beginArray();
  json.beginObject();
  json.member("inner", false);
  json.endObject();
  json.endArray();
  json.endObject();
  // The whole text is compared before it is parsed, since the parsed values would not show a stray
  // blank or needless digits.
  EXPECT_EQ(json.text(),
            "{\"text\":\"a \\\"quoted\\\" word\",\"owned\":\"\xC3\xA9t\xC3\xA9\",\"small\":-7,"
            "\"int\":2147483647,\"wide\":9007199254740993,\"double\":0.1,\"float\":0.1,"
            "\"yes\":true,\"none\":null,\"list\":[{\"inner\":false}]}");
  const JsonValue value = readBack(json);
  EXPECT_EQ(value.names(), (std::vector<std::string>{"text", "owned", "small", "int", "wide",
                                                     "double", "float", "yes", "none", "list"}));
  EXPECT_EQ(value["text"].text, "a \"quoted\" word");
  EXPECT_TRUE(value["yes"].isBoolean());
  EXPECT_TRUE(value["none"].isNull());
}

TEST(JsonWriter, StringsAreEscapedAndReadBackUnchanged) {
  const std::string texts[] = {
      "plain",
      "quote \" and backslash \\",
      "line\nend, tab\t, return\r, bell\x07, escape\x1b, nul-free \x01\x1f",
      "Gurnet \xC2\xB0 Point \xE2\x94\x82",  // UTF-8 passes as it is
      "",
  };
  for (const std::string& text : texts) {
    JsonWriter json;
    json.beginArray();
    json.string(text);
    json.endArray();
    const JsonValue value = readBack(json);
    ASSERT_EQ(value.items.size(), 1u);
    EXPECT_EQ(value.items[0].text, text);
    // JSON allows no raw byte below 0x20, so each one must have been escaped. The cast matters
    // where char is signed: a UTF-8 byte such as 0xC2 would be negative there and fail the check.
    for (const char c : json.text()) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << json.text();
  }
}

TEST(JsonWriter, NumbersReadBackAsTheSameValues) {
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            1.0 / 3.0,
                            -71.06666666666666,
                            5.128,
                            1e-300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            123456789012345678.0};
  const float floats[] = {0.0f,
                          0.1f,
                          85.667175f,
                          -0.096428394f,
                          7.1910048f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max()};
  const std::int64_t integers[] = {0, -1, 772146000, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
  JsonWriter json;
  json.beginArray();
  for (const double d : doubles) json.number(d);
  for (const float f : floats) json.number(f);
  for (const std::int64_t i : integers) json.number(i);
  json.endArray();
  EXPECT_TRUE(json.allFinite());

  const JsonValue value = readBack(json);
  // The items stand in the order they were written, 11 doubles, 7 floats and then the integers, so
  // the first integer is item 18.
  const std::size_t nd = std::size(doubles), nf = std::size(floats);
  ASSERT_EQ(value.items.size(), nd + nf + std::size(integers));
  for (std::size_t i = 0; i < nd; ++i) {
    EXPECT_EQ(value.items[i].number, doubles[i]) << value.items[i].text;
    // 0.0 and -0.0 compare equal, so only the sign bit shows a minus that was lost.
    EXPECT_EQ(std::signbit(value.items[i].number), std::signbit(doubles[i]));
  }
  // A float written as its widened double would still cast back to the same float. The value check
  // alone would miss that, so the length of the text is limited too.
  for (std::size_t i = 0; i < nf; ++i) {
    const JsonValue& item = value.items[nd + i];
    EXPECT_EQ(static_cast<float>(item.number), floats[i]) << item.text;
    // Shortest form of the float itself, not of its widened double.
    EXPECT_LE(item.text.size(), 15u) << item.text;
  }
  // The integers are compared as text because a double would round the largest one,
  // 9223372036854775807, up by 1.
  for (std::size_t i = 0; i < std::size(integers); ++i)
    EXPECT_EQ(value.items[nd + nf + i].text, std::to_string(integers[i]));
}

TEST(JsonWriter, StringsAreEscapedAsJsonAsks) {
  // The case with control characters passes the length 4 because its text begins with a zero byte,
  // and a string made from the bare literal would be empty. The byte 0x7f needs no escape and
  // passes as it is.
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"17:06", R"("17:06")"},
      {"a \"b\" \\c", R"("a \"b\" \\c")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"caf\xC3\xA9 \xE2\x94\x82", "\"caf\xC3\xA9 \xE2\x94\x82\""},
  };
  for (const auto& [text, expected] : cases) {
    JsonWriter json;
    json.beginObject();
    json.member(text, text);  // names are escaped as texts are
    json.endObject();
    EXPECT_EQ(json.text(), "{" + expected + ":" + expected + "}");
  }
}

// The numbers' text is std::to_chars' shortest form, whatever the writer builds it with.
TEST(JsonWriter, NumbersAreWrittenAsToCharsWritesThem) {
  // The values lie on both sides of the switch between plain digits and an exponent: 123456.0 is
  // written 123456, and 1e22 is written 1e+22.
  const double doubles[] = {5.114178513677047, -70.6, 1e-7, 1e22, 123456.0, 0.0001234, -0.0};
  const float floats[] = {8.772662f, -0.9642839f, 1e-5f, 16777216.0f, 1e10f, 0.001f};
  JsonWriter json;
  std::string expected;
  // The auto parameter keeps float and double apart, so the writer and to_chars are both given the
  // value in its own type. A double parameter would widen the floats before either saw them.
  const auto add = [&](auto value) {
    json.number(value);
    char buffer[64];
    expected += expected.empty() ? '[' : ',';
    // to_chars writes no terminating zero, so the text ends at the pointer it returns.
    expected.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  };
  json.beginArray();
  for (const double d : doubles) add(d);
  for (const float f : floats) add(f);
  json.endArray();
  EXPECT_EQ(json.text(), expected + "]");
}

// Far more than the writer's first room, numbers and texts (one long, with escapes at its end)
// in nested arrays: every value reads back as it was given.
TEST(JsonWriter, ALongTextKeepsEveryValueAsItGrows) {
  const std::string longText = std::string(10000, 'x') + "\"\n";
  JsonWriter json;
  json.beginArray();
  for (int i = 0; i < 3000; ++i) {
    json.beginArray();
    json.number(static_cast<float>(i) / 7);
    json.number(i * 1e-3);
    // The long text comes at 999, 1999 and 2999. Each adds over 10000 characters in one call,
    // while the other calls add only a few, so the writer's room is outgrown by small steps and by
    // large ones.
    json.string(i % 1000 == 999 ? longText : std::to_string(i));
    json.endArray();
  }
  json.endArray();
  const JsonValue value = readBack(json);
  ASSERT_EQ(value.items.size(), 3000u);
  for (int i = 0; i < 3000; ++i) {
    const JsonValue& item = value.items[static_cast<std::size_t>(i)];
    ASSERT_EQ(item.items.size(), 3u);
    EXPECT_EQ(static_cast<float>(item.items[0].number), static_cast<float>(i) / 7);
    EXPECT_EQ(item.items[1].number, i * 1e-3);
    EXPECT_EQ(item.items[2].text, i % 1000 == 999 ? longText : std::to_string(i));
  }
}

TEST(JsonWriter, ANumberJsonCannotHoldIsNullAndMarksTheOutput) {
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  // Each value gets a new writer, so each has to set the mark by itself. The 1.5 before it shows
  // that null takes the place of the bad number only.
  for (const double d : bad) {
    JsonWriter json;
    json.beginArray();
    json.number(1.5);
    json.number(d);
    json.endArray();
    EXPECT_FALSE(json.allFinite());
    EXPECT_EQ(json.text(), "[1.5,null]");
  }
  JsonWriter json;
  json.beginArray();
  // NaN is tried as a float too, since the loop above passes doubles only.
  json.number(std::numeric_limits<float>::quiet_NaN());
  json.endArray();
  EXPECT_FALSE(json.allFinite());
  EXPECT_EQ(json.text(), "[null]");
}

}  // namespace
}  // namespace cli
