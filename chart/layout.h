// The chart's constant layout: where every part of the chart stands in each of the three
// graphics modes, the text styles per mode, and the texts formed from clock times and dates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace chart {

// Pixel rows (and sizes) of one graphics mode. All values are signed 16-bit, as the table is
// kept in the program.
struct ChartLayout {
  std::int16_t panelHalfHeight;  // from the zero row to the top of the height scale (negative)
  std::int16_t headingSize;      // triplex size of the heading; 0: user scaling
  std::int16_t messageTop;       // top of the message line and row of its text
  std::int16_t messageBottom;    // bottom of the message line; row of the day labels
  std::int16_t captionY;         // "Height (ft)" or "Best"
  std::int16_t turnTickTop;      // high- and low-water ticks
  std::int16_t turnTickBottom;   // also the yellow rule and the top end of the cursor
  std::int16_t hourTickTop;
  std::int16_t shortTickBottom;
  std::int16_t longTickBottom;  // also the row of "M" and "N"
  std::int16_t hourDigitY;      // "8" and "4"
  std::int16_t separatorTop;    // midnight separator
  std::int16_t panelZeroY;      // height 0 of the middle panel
  std::int16_t curveScale;      // pixels for 20 units of smoothed score
  std::int16_t moonCaptionY;
  std::int16_t curveBaseY;  // base of the curve, bottom of separator, cursor and tide fills
  std::int16_t moonBarTop;
  std::int16_t moonTimeY;
  std::int16_t moonBarBottom;
  std::int16_t sunBarTop;
  std::int16_t sunRowY;  // "SUN" and the sun's times
  std::int16_t sunBarBottom;
  std::int16_t ruleY;      // white rule
  std::int16_t moonTextY;  // moon illumination line
};
static_assert(sizeof(ChartLayout) == 24 * sizeof(std::int16_t));

// Index 0: 640 x 200, 1: 640 x 350, 2: 640 x 480.
extern const std::array<ChartLayout, 3> chartLayouts;

// The layout of a screen whose largest row is maxY.
int layoutIndex(int maxY);

enum class TextStyle { plain, heading, dayLabel, moonLine };

// A font with a character size; size 0 takes the user scaling multX/divX across, multY/divY down.
struct TextStyleSetting {
  int font;
  int size;
  int multX = 1, divX = 1, multY = 1, divY = 1;
};
TextStyleSetting textStyleSetting(TextStyle style, int layoutIndex);

// Hours of the day (0 to 24) as "%2d:%02d", rounded to the minute: " 6:05", "18:30".
std::string formatClockTime(double hours);

// The clock reading of a chart column, "%d:%2.2d" ("16:00", "9:06"): at most 5 characters.
using TimeLabel = std::array<char, 6>;
TimeLabel timeLabel(int hour, int minute);

// "am Sat Jan 01 pm": a day label from the first ten characters of the date text.
std::string dayLabel(const std::string& dateText);

}  // namespace chart
