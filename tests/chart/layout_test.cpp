/*
 * Compares the chart's layout helpers with tables of worked cases: which layout a screen height
 * selects, how hours become clock text, how the day caption is cut and padded, and which font
 * settings a text style gets in a layout. The helpers are called directly, with no graphics mode
 * opened, and the tests share no state.
 */
#include "chart/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"

namespace chart {
namespace {

namespace gfx = platform::graphics;

TEST(LayoutIndex, FollowsTheLargestRowOfTheScreen) {
  const struct {
    int maxY, index;
  } cases[] = {{199, 0}, {200, 0}, {201, 1}, {349, 1}, {350, 1}, {351, 2}, {479, 2}};
  // The cases sit on both sides of each switch: 200 still gives index 0 and 201 gives 1, 350 still
  // gives 1 and 351 gives 2.
  for (const auto& c : cases) EXPECT_EQ(layoutIndex(c.maxY), c.index) << c.maxY;
}

TEST(FormatClockTime, RoundsToTheMinuteAndCarriesIntoTheHour) {
  const struct {
    double hours;
    const char* text;
  } cases[] = {
      {6.9999, " 7:00"},  // 59.994 minutes carry into the hour
      {23.995, " 0:00"},  // and the 24th hour is midnight
      {12.5, "12:30"},   {6.0833333, " 6:05"}, {5.128, " 5:08"},
      {20.406, "20:24"}, {23.99, "23:59"},  // 59.4 minutes stay in the hour
      {9.99, " 9:59"},   {0.0, " 0:00"},       {18.25, "18:15"},
  };
  // The text is five characters wide, the hour padded with a space: 5.128 hours are 5 hours and
  // 7.68 minutes, which gives " 5:08".
  for (const auto& c : cases) EXPECT_EQ(formatClockTime(c.hours), c.text) << c.hours;
}

TEST(TimeLabel, HourWithoutPaddingAndTwoMinuteDigits) {
  const struct {
    int hour, minute;
    const char* text;
  } cases[] = {
      {16, 0, "16:00"}, {9, 6, "9:06"}, {0, 0, "0:00"}, {23, 54, "23:54"}, {7, 42, "7:42"}};
  for (const auto& c : cases) {
    const TimeLabel label = timeLabel(c.hour, c.minute);
    EXPECT_STREQ(label.data(), c.text);
  }
}

TEST(DayLabel, TakesTenCharactersOfTheDateRightAligned) {
  EXPECT_EQ(dayLabel("Sat Jan 01"), "am Sat Jan 01 pm");
  EXPECT_EQ(dayLabel("Sun Jan 01 1995"), "am Sun Jan 01 pm");
  EXPECT_EQ(dayLabel("Jan 01"), "am     Jan 01 pm");
}

TEST(TextStyles, SmallScreenScalesTheSmallFontOthersUseTheirSizes) {
  struct Case {
    TextStyle style;
    int layout;
    TextStyleSetting expected;
  };
  const Case cases[] = {
      {TextStyle::plain, 0, {gfx::kSmallFont, 0, 1, 1, 3, 4}},
      {TextStyle::heading, 0, {gfx::kTriplexFont, 0, 1, 1, 1, 4}},
      {TextStyle::dayLabel, 0, {gfx::kSmallFont, 0, 2, 1, 3, 4}},
      {TextStyle::moonLine, 0, {gfx::kSmallFont, 0, 3, 2, 3, 4}},
      {TextStyle::plain, 1, {gfx::kDefaultFont, 1}},
      {TextStyle::heading, 1, {gfx::kTriplexFont, 3}},
      {TextStyle::heading, 2, {gfx::kTriplexFont, 4}},
      {TextStyle::dayLabel, 2, {gfx::kSansSerifFont, 1}},
      {TextStyle::moonLine, 2, {gfx::kDefaultFont, 1}},
  };
  for (const Case& c : cases) {
    const TextStyleSetting s = textStyleSetting(c.style, c.layout);
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.style) << " layout " << c.layout);
    EXPECT_EQ(s.font, c.expected.font);
    EXPECT_EQ(s.size, c.expected.size);
    // Size 0 stands for a font scaled by factors, and only then are the factors compared.
    // Multiplying crosswise accepts an equal ratio in other terms, such as 2/6 for 1/3.
    if (s.size == 0) {
      EXPECT_EQ(s.multX * c.expected.divX, c.expected.multX * s.divX);
      EXPECT_EQ(s.multY * c.expected.divY, c.expected.multY * s.divY);
    }
  }
}

}  // namespace
}  // namespace chart
