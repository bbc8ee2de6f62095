#include "chart/layout.h"

#include <cstdio>

#include "platform/graphics.h"

namespace chart {

namespace gfx = platform::graphics;

// clang-format off
const std::array<ChartLayout, 3> chartLayouts = {{
    // half  head  msgT  msgB  capt  turnT turnB hourT short long  digit sepT  zero  scale
    // mCapt base  mBarT mTime mBarB sBarT sRow  sBarB rule  mText
    {-76,   0,    18,   25,   25,   31,   33,   34,   35,   36,   37,   44,   110,  153,
     171,   177,  179,  178,  185,  186,  185,  191,  192,  192},
    {-122,  3,    41,   48,   62,   67,   71,   72,   76,   81,   86,   91,   194,  244,
     309,   316,  318,  319,  327,  328,  329,  337,  338,  340},
    {-183,  4,    49,   56,   70,   75,   79,   80,   84,   89,   94,   99,   263,  366,
     439,   446,  448,  449,  457,  458,  459,  467,  468,  470},
}};
// clang-format on

int layoutIndex(int maxY) { return maxY > 350 ? 2 : maxY > 200 ? 1 : 0; }

TextStyleSetting textStyleSetting(TextStyle style, int index) {
  const bool small = index == 0;
  switch (style) {
    case TextStyle::heading:
      return small ? TextStyleSetting{gfx::kTriplexFont, gfx::kUserCharSize, 1, 1, 1, 4}
                   : TextStyleSetting{gfx::kTriplexFont, chartLayouts[index].headingSize};
    case TextStyle::dayLabel:
      return small ? TextStyleSetting{gfx::kSmallFont, gfx::kUserCharSize, 2, 1, 3, 4}
                   : TextStyleSetting{gfx::kSansSerifFont, 1};
    case TextStyle::moonLine:
      return small ? TextStyleSetting{gfx::kSmallFont, gfx::kUserCharSize, 3, 2, 3, 4}
                   : TextStyleSetting{gfx::kDefaultFont, 1};
    case TextStyle::plain:
      break;
  }
  return small ? TextStyleSetting{gfx::kSmallFont, gfx::kUserCharSize, 1, 1, 3, 4}
               : TextStyleSetting{gfx::kDefaultFont, 1};
}

std::string formatClockTime(double hours) {
  int h = static_cast<int>(hours);
  float m = static_cast<float>((hours - h) * 60.0);
  // A reading that rounds up to the next hour shows that hour.
  if (m >= 59.5f) {
    h = h + 1 == 24 ? 0 : h + 1;
    m = 0.0f;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d", h, static_cast<int>(m + 0.5));
  return text;
}

TimeLabel timeLabel(int hour, int minute) {
  TimeLabel label{};
  // The clock reading is always a valid time of day; anything else would not fit 5 characters.
  hour = hour < 0 || hour > 23 ? 0 : hour;
  minute = minute < 0 || minute > 59 ? 0 : minute;
  std::size_t n = 0;
  if (hour >= 10) label[n++] = static_cast<char>('0' + hour / 10);
  label[n++] = static_cast<char>('0' + hour % 10);
  label[n++] = ':';
  label[n++] = static_cast<char>('0' + minute / 10);
  label[n++] = static_cast<char>('0' + minute % 10);
  return label;
}

std::string dayLabel(const std::string& dateText) {
  char text[32];
  std::snprintf(text, sizeof text, "am %10.10s pm", dateText.c_str());
  return text;
}

}  // namespace chart
