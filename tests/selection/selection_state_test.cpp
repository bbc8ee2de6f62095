// The selection record: its date, and the fields that change together (month, year and the
// weekday of the month's first).
#include "selection/selection_state.h"

#include <gtest/gtest.h>

namespace selection {
namespace {

TEST(SelectionRecord, ItsDateLiesInItsYearFromTheDefaultYearOn) {
  SelectionState state;
  EXPECT_EQ(state.year, calendar::kDefaultYear);
  setMonth(state, 8);
  state.day = 30;
  EXPECT_EQ(dateOf(state), (calendar::Date{1994, 8, 30}));
  EXPECT_EQ(state.firstWeekday, 4);  // 1994-09-01 was a Thursday
}

TEST(SelectionRecord, TheWeekdayOfTheFirstFollowsMonthAndYear) {
  struct Case {
    calendar::Date date;
    int firstWeekday;
  };
  const Case cases[] = {
      {{2028, 1, 29}, 2},   // 2028-02-01 is a Tuesday
      {{1901, 0, 1}, 2},    // 1901-01-01 was a Tuesday
      {{2099, 11, 31}, 2},  // 2099-12-01 is a Tuesday
      {{1996, 1, 29}, 4},   // 1996-02-01 was a Thursday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.year);
    SelectionState state;
    state.firstWeekday = 9;
    setDate(state, c.date);
    EXPECT_EQ(dateOf(state), c.date);
    EXPECT_EQ(state.firstWeekday, c.firstWeekday);

    // The same month of the default year, then back through setYear.
    SelectionState other;
    setMonth(other, c.date.month);
    other.day = static_cast<std::int16_t>(c.date.day);
    EXPECT_EQ(other.firstWeekday, calendar::weekday({1994, c.date.month, 1}));
    ASSERT_TRUE(setYear(other, c.date.year));
    EXPECT_EQ(dateOf(other), c.date);
    EXPECT_EQ(other.firstWeekday, c.firstWeekday);
  }
}

TEST(SelectionRecord, AYearOutsideTheRangeChangesNothing) {
  SelectionState state;
  setDate(state, {2028, 1, 29});
  for (const int year : {1900, 2100, 0, -1994}) {
    SCOPED_TRACE(year);
    EXPECT_FALSE(setYear(state, year));
    EXPECT_EQ(dateOf(state), (calendar::Date{2028, 1, 29}));
    EXPECT_EQ(state.firstWeekday, 2);
  }
  EXPECT_TRUE(setYear(state, calendar::kFirstYear));
  EXPECT_TRUE(setYear(state, calendar::kLastYear));
  EXPECT_EQ(state.year, calendar::kLastYear);
}

}  // namespace
}  // namespace selection
