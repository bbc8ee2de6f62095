// The day and month writers as plain functions of small hand-built day records: what each format
// makes of an event that does not happen, a tide turn on another day, the best periods; and the
// record as it is built from a real chart pass.
#include "cli/day_writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chart/activity.h"
#include "cli/best_ranking.h"
#include "cli/day_outlook.h"
#include "cli/day_record.h"
#include "platform/clock.h"
#include "tests/cli/json_reader.h"

namespace cli {
namespace {

using testing::JsonValue;
using testing::parseJson;

// Checks the text, CSV and JSON forms of a day record, how records are built from computed charts,
// and how days are ranked. Writer tests copy the fixed record of sampleDay, alter a few fields and
// pass it on with coastalPlace or inlandPlace, so the expected text is literal and no chart is
// computed. Record tests compute real days and compare each field with the chart pass behind it.
// Later tests use the writers as the measure of equality between days computed together and alone.
// Months count from 0, so {1994, 5, 21} is June 21.
Place coastalPlace() {
  Place place;
  place.region = 6, place.area = 2, place.index = 5;
  place.text = "Boston";
  place.areaName = "Boston Harbor";
  place.coastal = true;
  place.latitude = {4221}, place.longitude = {7103}, place.timeZone = 5;
  place.tideTimeDifference = {-11}, place.tideHeightPercent = 95, place.tideStation = 1;
  return place;
}

// A position given as coordinates. With fromDatabase false and no indexes set, the text heading
// leaves out the place numbers and the JSON holds null for them. The angle fields hold degrees
// times 100 plus minutes: 7231 is 72 degrees 31 minutes, about the 72.52 of the name.
Place inlandPlace() {
  Place place;
  place.fromDatabase = false;
  place.text = "42.35,-72.52";
  place.areaName = "'Special' Places";
  place.latitude = {4221}, place.longitude = {7231}, place.timeZone = 5;
  return place;
}

// The same hours serve all four days, so a case that needs a different day changes it afterwards.
// Each event pairs a decimal hour with its clock text: 20.4 is 20 hours and 24 minutes, 13.25 is
// 13:15.
AstronomyDayRecord astronomyDay(const char* iso, const char* dateText) {
  return {iso,    dateText, {5.1, "05:06"}, {20.4, "20:24"}, {13.25, "13:15"}, {1.5, "01:30"},
          49.54f, 0.8765f};
}

// June 21 1994 at a coastal place: a moonrise and a moonset that do not happen that day, a high
// water on the date and a low water the day after, one best period.
DayRecord sampleDay() {
  DayRecord day;
  day.date = {1994, 5, 21};
  day.weekday = "Tue";
  day.chartStart = 772149600;
  day.chartStartDate = "Mon Jun 20";
  day.chartStartClock = "22:00";
  // Index 1 is the chosen date and index 0 the day before it, on which the chart starts.
  day.days = {astronomyDay("1994-06-20", "Mon Jun 20"), astronomyDay("1994-06-21", "Tue Jun 21"),
              astronomyDay("1994-06-22", "Wed Jun 22"), astronomyDay("1994-06-23", "Thu Jun 23")};
  // An hour of 0.0 marks a rise that does not happen and 24.0 a set that does not, each with an
  // empty clock. The writers must turn both into a dash in the text, an empty field in the CSV and
  // null in the JSON.
  day.days[1].moonrise = {0.0, ""};
  day.days[1].moonset = {24.0, ""};
  day.tidePanel = true;
  // Columns count from 1 and lie 360 seconds apart, so column 117 stands 116 steps after
  // chartStart. A turn holds both the chart's label, 1:42, and the padded clock, 01:42; the day
  // text must show the second. The low water is not on the chosen date: the day text keeps it,
  // while the month text and the CSV leave it out.
  day.tideTurns = {{117, true, true, "Tue Jun 21", "1994-06-21", 772149600 + 116 * 360, "1:42",
                    "01:42", "1994-06-21T01:42-04:00", 9.26},
                   {362, false, false, "Wed Jun 22", "1994-06-22", 772149600 + 361 * 360, "7:54",
                    "07:54", "1994-06-22T07:54-04:00", -0.48}};
  day.timeLabels = {"22:00", "22:06", "9:06"};
  day.tideHeights = {3.5f, -0.25f};
  // The activity arrays have 640 places. Setting the first of one and the last of the other makes
  // a shifted or shortened array show up in the JSON.
  day.activityRaw[0] = 0.5f;
  day.activitySmoothed[639] = 0.75;
  day.species = {{"Striped Bass", 81}, {"Bluefish", 7}};
  day.rating = 72;
  day.ratingPeak = 72.25;
  // The three columns come first, as start, peak and end, then their clock texts in the same
  // order.
  day.bestPeriods = {{80, 91, 100, "06:00", "07:06", "08:00"}};
  return day;
}

// The write function is called inside expectCases, while the test's locals are still alive, so its
// lambda may capture the place or the month by reference.
struct WriterCase {
  const char* what;
  std::function<std::string()> write;
  std::vector<std::string> shown;     // lines or pieces the text holds
  std::vector<std::string> notShown;  // and what it must not
};

// The checks are not fatal, so one run reports every missing or unwanted piece together with the
// whole text. A piece matches anywhere, which is why many of them carry a newline or a
// neighbouring label to pin their position. An empty piece in notShown would fail every time, as
// it is found in any text.
void expectCases(const std::vector<WriterCase>& cases) {
  for (const WriterCase& c : cases) {
    const std::string text = c.write();
    for (const std::string& piece : c.shown)
      EXPECT_NE(text.find(piece), std::string::npos) << c.what << ": " << piece << "\n" << text;
    for (const std::string& piece : c.notShown)
      EXPECT_EQ(text.find(piece), std::string::npos) << c.what << ": " << piece << "\n" << text;
  }
}

// An event is rounded to the nearest minute, so 12:59:35 becomes 13:00, but 23:59:35 would become
// a time of the next day and is held at 23:59. The rise flag tells which hour means no event: 0
// for a rise, 24 for a set.
TEST(EventTime, RoundsToTheMinuteButKeepsTheDaysLastHalfMinuteInTheDay) {
  const struct {
    double hours;
    bool rise;
    const char* clock;
  } cases[] = {
      {23.0 + 59.0 / 60 + 35.0 / 3600, true, "23:59"},   // rounds up to 0:00 on the chart
      {23.0 + 59.0 / 60 + 35.0 / 3600, false, "23:59"},  // a set as well
      {23.0 + 59.0 / 60 + 25.0 / 3600, true, "23:59"},
      {12.0 + 59.0 / 60 + 35.0 / 3600, true, "13:00"},  // within the day, rounding as ever
      {5.0 + 7.0 / 60 + 20.0 / 3600, false, "05:07"},
      {0.0, true, ""},    // no rise that day
      {24.0, false, ""},  // no set that day
  };
  for (const auto& c : cases) EXPECT_EQ(eventTime(c.hours, c.rise).clock, c.clock) << c.hours;
}

// The literals are split after \xF8 because a hex escape takes in all the hex digits that follow
// it. Written in one piece, the 21 of the minutes would become part of the escape.
TEST(DayText, ShowsEachFieldOfTheRecord) {
  const Place boston = coastalPlace();
  expectCases({
      {"heading and chart start",
       [&] { return dayText(boston, sampleDay()); },
       {"Boston, Boston Harbor (place 6/2/5)\n42\xF8"
        "21'N 71\xF8"
        "03'W, time zone 5 hours west; tide station 1, time difference -0:11, heights 95%\n",
        "Date 1994-06-21; the chart runs from Mon Jun 20 22:00 (column 1, 772149600 s since "
        "1970)\n\n",
        "Rating 72 of 100 (the day's highest activity on the chart's scale)\n"},
       {}},
      {"a best period, start-end (peak)",
       [&] { return dayText(boston, sampleDay()); },
       {"at 80% of that or more: 06:00-08:00 (07:06)\n\n"},
       {}},
      {"no best period",
       [&] {
         DayRecord day = sampleDay();
         day.bestPeriods.clear();
         return dayText(boston, day);
       },
       {"at 80% of that or more: none\n\n"},
       {}},
      {"two best periods",
       [&] {
         DayRecord day = sampleDay();
         // The record holds start, peak and end, but the text gives the peak last and in brackets:
         // 16:00, 16:06 and 19:00 come out as 16:00-19:00 (16:06).
         day.bestPeriods.push_back({200, 201, 230, "16:00", "16:06", "19:00"});
         return dayText(boston, day);
       },
       {"more: 06:00-08:00 (07:06), 16:00-19:00 (16:06)\n"},
       {}},
      {"a rise and a set that do not happen",
       [&] { return dayText(boston, sampleDay()); },
       {"1994-06-21 Tue    05:06   20:24       -        -          49.5%     0.877\n",
        "1994-06-20 Mon    05:06   20:24     13:15    01:30        49.5%     0.877\n"},
       {}},
      {"a high water of the date and a low water of the next day",
       [&] { return dayText(boston, sampleDay()); },
       {"Column  Day         Time   Water  Height\n"
        "   117  Tue Jun 21  01:42  high    +9.26\n"
        "   362  Wed Jun 22  07:54  low     -0.48\n"},
       {"  1:42", "  7:54"}},
      {"no tide panel",
       [&] {
         DayRecord day = sampleDay();
         // The place and the record are both made inland, so this case fixes the result for the
         // pair and does not tell which of the two selects the freshwater list. The tide heights
         // stay filled in and must not bring the tide section back.
         day.tidePanel = false;
         day.tideTurns.clear();
         return dayText(inlandPlace(), day);
       },
       {"\nNo tide: an inland place.\n\nSpecies (freshwater list)\n"},
       {"High and low waters", "(place ", "tide station"}},
      {"the species ranked",
       [&] { return dayText(boston, sampleDay()); },
       {"\nSpecies (saltwater list, the chart's panel after T)\n"
        " 1. Striped Bass        81\n"
        " 2. Bluefish             7\n"},
       {}},
  });
}

TEST(DayText, ARatingThatRunsOverTheTopStopsAt100) {
  DayRecord day = sampleDay();
  day.rating = 100;
  // The note about the top depends on the peak as it is rounded for print: 101.4 prints as 101 and
  // gets the note. The rating is 100 in both halves of the test, so only the peak makes the
  // difference.
  day.ratingPeak = 101.4;
  EXPECT_NE(dayText(coastalPlace(), day)
                .find("Rating 100 of 100 (the day's highest activity on the chart's scale, whose "
                      "top its peak of 101 runs over)\n"),
            std::string::npos);
  day.ratingPeak = 100.4;  // rounds to 100: no note
  EXPECT_NE(dayText(coastalPlace(), day)
                .find("Rating 100 of 100 (the day's highest activity on the chart's scale)\n"),
            std::string::npos);
}

TEST(MonthText, OneRowADayTheWatersOfTheDateUnderIt) {
  const Place boston = coastalPlace();
  // The low water copied into this second record is dated June 22, the same day as the record, yet
  // its onChosenDate is false. The month text must still leave out 07:54, so it is the flag that
  // decides and not a comparison of dates.
  DayRecord second = sampleDay();
  second.date = {1994, 5, 22};
  second.weekday = "Wed";
  second.bestPeriods.push_back({200, 201, 230, "16:00", "16:06", "19:00"});
  const std::vector<DayRecord> month = {sampleDay(), second};
  expectCases({
      {"heading and column heads",
       [&] { return monthText(boston, month); },
       {"heights 95%\nJune 1994: each day's rating (0 to 100) and best periods, start-end "
        "(peak)\n\nDate       Day Rating  Sunrise/set  Moonrise/set    Lit  Best periods, "
        "start-end (peak)\n"},
       {}},
      {"a day: events that do not happen, a best period, the water of the date only",
       [&] { return monthText(boston, month); },
       {"1994-06-21 Tue     72  05:06 20:24    -     -    49.5%  06:00-08:00 (07:06)\n"
        "           waters  high 01:42 +9.3\n",
        "1994-06-22 Wed     72"},
       {"07:54", "-0.5"}},
      {"two best periods",
       [&] { return monthText(boston, month); },
       {"06:00-08:00 (07:06), 16:00-19:00 (16:06)\n"},
       {}},
      {"periods past 100 columns go on under the first",
       [&] {
         // The columns before the periods take 56 characters. Two periods of 19 with a comma and a
         // blank between them reach 96, and the comma after them 97. A third would reach 117, so
         // it moves to a new line indented by 56.
         DayRecord day = sampleDay();
         day.bestPeriods.push_back({200, 201, 230, "16:00", "16:06", "19:00"});
         day.bestPeriods.push_back({300, 301, 330, "21:00", "21:06", "22:00"});
         return monthText(boston, std::vector<DayRecord>{day});
       },
       {"49.5%  06:00-08:00 (07:06), 16:00-19:00 (16:06),\n" + std::string(56, ' ') +
        "21:00-22:00 (21:06)\n           waters"},
       {}},
      {"an inland place has no waters column",
       [&] {
         DayRecord day = sampleDay();
         // The turns go together with the panel flag, which gives the record the shape of one
         // built for an inland place, where the list of turns is empty.
         day.tideTurns.clear();
         day.tidePanel = false;
         return monthText(inlandPlace(), std::vector<DayRecord>{day});
       },
       {"Lit  Best periods, start-end (peak)\n",
        "1994-06-21 Tue     72  05:06 20:24    -     -    49.5%  06:00-08:00 (07:06)\n"},
       {"waters"}},
  });
}

// An event that does not happen leaves its field empty but keeps its comma, so the later columns
// stay under their heads. A period is written start-peak-end here, 06:00-07:06-08:00, unlike the
// start-end (peak) of the text forms.
TEST(MonthCsv, EmptyFieldsForWhatDoesNotHappen) {
  const Place boston = coastalPlace();
  expectCases({
      {"header and a coastal day",
       [&] { return monthCsv(boston, std::vector<DayRecord>{sampleDay()}); },
       {"date,weekday,rating,bestPeriods,sunrise,sunset,moonrise,moonset,illuminationPercent,"
        "moonNearness,tides\n"
        "1994-06-21,Tue,72,06:00-07:06-08:00,05:06,20:24,,,49.5,0.877,high 01:42 9.26\n"},
       {"07:54"}},
      {"periods between blanks, waters between semicolons",
       [&] {
         DayRecord day = sampleDay();
         day.bestPeriods.push_back({200, 201, 230, "16:00", "16:06", "19:00"});
         // Setting the flag alone brings the low water into the row, although its own date still
         // reads June 22.
         day.tideTurns[1].onChosenDate = true;
         return monthCsv(boston, std::vector<DayRecord>{day});
       },
       {",72,06:00-07:06-08:00 16:00-16:06-19:00,", ",0.877,high 01:42 9.26;low 07:54 -0.48\n"},
       {}},
      {"no best period, no water on the date",
       [&] {
         DayRecord day = sampleDay();
         day.bestPeriods.clear();
         // This drops the low water and leaves a high water that is present but not of this date.
         // The row then ends in a bare comma, the empty tides field, and not one field short of
         // the header.
         day.tideTurns.resize(1);
         day.tideTurns[0].onChosenDate = false;
         return monthCsv(boston, std::vector<DayRecord>{day});
       },
       {"\n1994-06-21,Tue,72,,05:06,20:24,,,49.5,0.877,\n"},
       {}},
      {"an inland place has no tides field",
       [&] {
         DayRecord day = sampleDay();
         // tidePanel is still true from sampleDay, so the missing tides column cannot come from
         // that flag.
         day.tideTurns.clear();
         return monthCsv(inlandPlace(), std::vector<DayRecord>{day});
       },
       {"illuminationPercent,moonNearness\n1994-06-21,Tue,72,06:00-07:06-08:00,05:06,20:24,,,"
        "49.5,0.877\n"},
       {"tides"}},
  });
}

// Writes the day and parses it again, so the tests look at values and not at the layout of the
// text. The check is EXPECT because a fatal assertion returns without a value and cannot stand in
// a function that returns one. After a failed parse the caller's checks still run, on whatever the
// value holds.
JsonValue dayJson(const Place& place, const DayRecord& day) {
  JsonWriter json;
  writeDayJson(json, place, day);
  JsonValue value;
  EXPECT_TRUE(parseJson(json.text(), &value)) << json.text();
  return value;
}

TEST(DayJson, MembersHoldTheRecord) {
  const JsonValue day = dayJson(coastalPlace(), sampleDay());
  // The names are compared as an ordered list, so a member that is added, renamed or moved makes
  // this fail.
  EXPECT_EQ(day.names(), (std::vector<std::string>{
                             "schemaVersion", "place", "date", "chartStart", "days", "timeLabels",
                             "tideHeight", "tideTurns", "tide", "activityRaw", "activitySmoothed",
                             "species", "rating", "ratingPeak", "bestPeriods"}));
  EXPECT_EQ(day["schemaVersion"].number, kSchemaVersion);
  // 4221 becomes 42 + 21/60 = 42.35. West longitude is positive in Place but negative in the JSON,
  // so 7103 gives -(71 + 3/60) = -71.05.
  EXPECT_EQ(day["place"]["latitudeDegrees"].number, 42.35);
  EXPECT_EQ(day["place"]["longitudeDegrees"].number, -71.05);
  EXPECT_EQ(day["place"]["region"].number, 6);
  EXPECT_EQ(day["place"]["tideHeightPercent"].number, 95);
  EXPECT_EQ(day["date"].text, "1994-06-21");
  EXPECT_EQ(day["chartStart"].number, 772149600);

  // The hours as the astronomy table holds them; null for a rise or set that does not happen.
  ASSERT_EQ(day["days"].items.size(), 4u);
  const JsonValue& date = day["days"].items[1];
  EXPECT_EQ(date["date"].text, "1994-06-21");
  EXPECT_EQ(date["sunrise"].number, 5.1);
  EXPECT_EQ(date["sunset"].number, 20.4);
  EXPECT_TRUE(date["moonrise"].isNull());
  EXPECT_TRUE(date["moonset"].isNull());
  // The day before does have a moonrise, which shows that the null above belongs to that one event
  // and not to the member as such.
  EXPECT_EQ(day["days"].items[0]["moonrise"].number, 13.25);
  // The text of the number is compared because the field is a float. Widened to double before it
  // is written, 49.54f would show more digits after the 49.54.
  EXPECT_EQ(date["illuminationPercent"].text, "49.54");
  EXPECT_EQ(day["days"].items[3]["date"].text, "1994-06-23");

  EXPECT_EQ(day["timeLabels"].items.size(), 3u);
  EXPECT_EQ(day["timeLabels"].items[2].text, "9:06");
  ASSERT_EQ(day["tideHeight"].items.size(), 2u);
  EXPECT_EQ(day["tideHeight"].items[1].number, -0.25);

  // A turn's date, its time as hh:mm like a best period's, its instant and its height in feet at
  // the place.
  ASSERT_EQ(day["tideTurns"].items.size(), 2u);
  const JsonValue& low = day["tideTurns"].items[1];
  EXPECT_EQ(low.names(),
            (std::vector<std::string>{"column", "date", "time", "kind", "at", "height"}));
  EXPECT_EQ(low["column"].number, 362);
  EXPECT_EQ(low["date"].text, "1994-06-22");
  EXPECT_EQ(low["time"].text, "07:54");
  EXPECT_EQ(low["kind"].text, "low");
  EXPECT_EQ(low["at"].text, "1994-06-22T07:54-04:00");
  EXPECT_EQ(low["height"].number, -0.48);
  // The classic model names no NOAA point.
  EXPECT_EQ(day["tide"].names(), (std::vector<std::string>{"model", "station", "datum"}));
  EXPECT_EQ(day["tide"]["model"].text, "classic");
  EXPECT_TRUE(day["tide"]["station"].isNull());
  EXPECT_EQ(day["tideTurns"].items[0]["kind"].text, "high");
  ASSERT_EQ(day["bestPeriods"].items.size(), 1u);
  const JsonValue& period = day["bestPeriods"].items[0];
  EXPECT_EQ(period.names(), (std::vector<std::string>{"start", "peak", "end", "startColumn",
                                                      "peakColumn", "endColumn"}));
  EXPECT_EQ(period["start"].text, "06:00");
  EXPECT_EQ(period["peak"].text, "07:06");
  EXPECT_EQ(period["end"].text, "08:00");
  EXPECT_EQ(period["startColumn"].number, 80);
  EXPECT_EQ(period["peakColumn"].number, 91);
  EXPECT_EQ(period["endColumn"].number, 100);

  ASSERT_EQ(day["activityRaw"].items.size(), 640u);
  EXPECT_EQ(day["activityRaw"].items[0].number, 0.5);
  ASSERT_EQ(day["activitySmoothed"].items.size(), 640u);
  EXPECT_EQ(day["activitySmoothed"].items[639].number, 0.75);
  ASSERT_EQ(day["species"].items.size(), 2u);
  EXPECT_EQ(day["species"].items[1]["name"].text, "Bluefish");
  EXPECT_EQ(day["species"].items[1]["activity"].number, 7);
  EXPECT_EQ(day["rating"].number, 72);
  EXPECT_EQ(day["ratingPeak"].number, 72.25);
}

TEST(DayJson, WithoutATidePanelAndForAPosition) {
  DayRecord record = sampleDay();
  record.tidePanel = false;
  record.tideHeights.clear();
  record.tideTurns.clear();
  record.bestPeriods.clear();
  const JsonValue day = dayJson(inlandPlace(), record);
  // Without a tide panel the curve is null, while the turns and the periods stay arrays with
  // nothing in them, so a reader can loop over those two without checking for null first.
  EXPECT_TRUE(day["tideHeight"].isNull());
  EXPECT_TRUE(day["tideTurns"].isArray());
  EXPECT_TRUE(day["tideTurns"].items.empty());
  EXPECT_TRUE(day["bestPeriods"].isArray());
  EXPECT_TRUE(day["bestPeriods"].items.empty());
  for (const char* index : {"region", "areaIndex", "placeIndex"})
    EXPECT_TRUE(day["place"][index].isNull()) << index;
  EXPECT_EQ(day["place"]["name"].text, "42.35,-72.52");
  EXPECT_FALSE(day["place"].has("tideStation"));
}

// ---- the record of a real chart pass

// Minutes after midnight of an hh:mm text; -1 when it is not one.
int clockMinutes(const std::string& clock) {
  // The empty clock of an event that does not happen fails the length test and gives -1, so a
  // caller that expects a time can check for a value below 0.
  if (clock.size() != 5 || clock[2] != ':') return -1;
  return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3));
}

// hh:mm of a chart label ("9:06" or "16:00").
std::string padded(const std::string& label) { return label.size() == 4 ? "0" + label : label; }

// A failed ASSERT returns from this function only, so the caller has to test HasFatalFailure
// before it goes on. The count of missing events is added to and not reset, which lets the caller
// gather it over a whole month.
void expectRecordOfPass(const Place& place, const DayOutlook& outlook, const DayRecord& record,
                        int* missingEvents) {
  const chart::ChartPass& pass = *outlook.pass;
  SCOPED_TRACE(record.days[1].isoDate);
  EXPECT_EQ(record.date, outlook.date);
  EXPECT_EQ(record.chartStart, pass.frame.chartStart);
  ASSERT_EQ(record.timeLabels.size(), static_cast<std::size_t>(chart::kLastColumn));
  // Column x has its label at index x - 1 in the record and in the pass alike. The pass's label is
  // compared through data(), as a C string.
  for (int x = 1; x <= chart::kLastColumn; ++x)
    ASSERT_EQ(record.timeLabels[static_cast<std::size_t>(x - 1)],
              pass.timeLabels[static_cast<std::size_t>(x - 1)].data());
  EXPECT_EQ(record.chartStartClock, padded(record.timeLabels[0]));

  for (std::size_t i = 0; i < 4; ++i) {
    const astro::AstronomyDay& table = pass.days[i];
    const AstronomyDayRecord& day = record.days[i];
    // The four days are the local dates at 0, 86400, 172800 and 259200 seconds after the chart's
    // start. The chart starts on the day before the chosen date, which puts the chosen date at
    // index 1.
    const platform::clock::LocalTime local =
        platform::clock::localTime(record.chartStart + static_cast<std::int64_t>(i) * 86400);
    char iso[40];  // room for any three ints, as -Wformat-truncation counts them
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", local.year, local.month + 1, local.day);
    EXPECT_EQ(day.isoDate, iso);
    EXPECT_EQ(day.dateText, platform::clock::dateText(local));
    // The last member is the hour the table holds when the event does not happen, 0 for a rise and
    // 24 for a set. The comparison with it below is exact, with no tolerance.
    const struct {
      const EventTime& event;
      double hours;
      double never;
    } events[] = {{day.sunrise, table.sunrise, 0.0},
                  {day.sunset, table.sunset, 24.0},
                  {day.moonrise, table.moonrise, 0.0},
                  {day.moonset, table.moonset, 24.0}};
    for (const auto& e : events) {
      EXPECT_EQ(e.event.hours, e.hours);
      if (e.hours == e.never) {
        EXPECT_EQ(e.event.clock, "");
        ++*missingEvents;
        continue;
      }
      const int minutes = clockMinutes(e.event.clock);
      ASSERT_GE(minutes, 0) << e.event.clock;
      // The difference in minutes, wrapped to lie from -720 up to 720, so that times on either
      // side of midnight count as close. 05:07 for 5 h 7 min 20 s gives 307 - 307.33 = -0.33;
      // adding 2160 makes 2159.67, the remainder by 1440 is 719.67, and less 720 it is -0.33
      // again. The added 1440 keeps the dividend positive, since fmod takes its sign from it.
      const double off = std::fmod(minutes - e.hours * 60.0 + 1440.0 + 720.0, 1440.0) - 720.0;
      EXPECT_LE(std::abs(off), 0.5) << e.event.clock << " for " << e.hours;
    }
    EXPECT_EQ(day.illuminationPercent, table.illuminationPercent);
    EXPECT_EQ(day.moonNearness, table.moonNearness);
  }

  EXPECT_EQ(record.tidePanel, place.coastal);
  ASSERT_EQ(record.tideTurns.size(), pass.tideTurns.size());
  EXPECT_EQ(record.tideTurns.empty(), !place.coastal);
  for (std::size_t i = 0; i < record.tideTurns.size(); ++i) {
    const TideTurnRecord& turn = record.tideTurns[i];
    // The pass's columns and tideHeights are indexed by the column number itself, the record's
    // labels by the column less 1. Mixing the two shifts the time by six minutes.
    const auto column = static_cast<std::size_t>(pass.tideTurns[i].column);
    EXPECT_EQ(turn.column, pass.tideTurns[i].column);
    EXPECT_EQ(turn.high, pass.tideTurns[i].high);
    EXPECT_EQ(turn.onChosenDate, pass.columns[column].dayIndex == 1);
    EXPECT_EQ(turn.label, record.timeLabels[column - 1]);
    EXPECT_EQ(turn.clock, padded(turn.label));
    EXPECT_EQ(turn.dateText, platform::clock::dateText(platform::clock::localTime(
                                 record.chartStart + static_cast<std::int64_t>(column - 1) * 360)));
    // A turn's height is scaled to the place: 10 feet in the pass at 95 percent is 9.5 here. The
    // curve in tideHeights is compared with the pass unscaled further down.
    EXPECT_NEAR(turn.feet, pass.tideHeights[column] * place.tideHeightPercent / 100.0, 1e-6);
  }
  // An inland record holds no curve at all, and the loop after this then has nothing to compare.
  ASSERT_EQ(record.tideHeights.size(), place.coastal ? record.timeLabels.size() : 0u);
  for (std::size_t x = 1; x <= record.tideHeights.size(); ++x)
    ASSERT_EQ(record.tideHeights[x - 1], pass.tideHeights[x]);
  EXPECT_EQ(record.activityRaw, pass.rawScores);
  EXPECT_EQ(record.activitySmoothed, pass.smoothed);

  EXPECT_EQ(record.rating, outlook.rating.rating);
  ASSERT_EQ(record.bestPeriods.size(), outlook.rating.periods.size());
  for (std::size_t i = 0; i < record.bestPeriods.size(); ++i) {
    const PeriodRecord& period = record.bestPeriods[i];
    const chart::BestPeriod& best = outlook.rating.periods[i];
    EXPECT_EQ(period.startColumn, best.start);
    EXPECT_EQ(period.peakColumn, best.peak);
    EXPECT_EQ(period.endColumn, best.end);
    // The 1u makes the index unsigned, so x must be at least 1: a column of 0 would wrap round to
    // a huge index.
    const auto label = [&](int x) { return padded(record.timeLabels[x - 1u]); };
    EXPECT_EQ(period.start, label(best.start));
    EXPECT_EQ(period.peak, label(best.peak));
    EXPECT_EQ(period.end, label(best.end));
  }
  ASSERT_EQ(record.species.size(), outlook.species.size());
  for (std::size_t i = 0; i < record.species.size(); ++i)
    EXPECT_EQ(record.species[i].activity, outlook.species[i].activity);
}

TEST(DayRecord, HoldsTheChartPassOfEachDayOfAMonth) {
  // The list starts at Wednesday so that the day of the month less 1, modulo 7, is the index: June
  // 21 gives 20 % 7 = 6, a Tuesday.
  static constexpr const char* kWeekdays[] = {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"};
  for (const char* placeText : {"6/2/5", "Amherst"}) {
    Place place;
    std::string error;
    ASSERT_TRUE(findPlace(placeText, &place, &error)) << error;
    int missingEvents = 0, periods = 0;
    const std::vector<DayOutlook> month = computeMonth(place, 1994, 5);  // June
    for (const DayOutlook& outlook : month) {
      const DayRecord record = dayRecord(place, outlook);
      expectRecordOfPass(place, outlook, record, &missingEvents);
      // June 1 1994 was a Wednesday.
      EXPECT_EQ(record.weekday, kWeekdays[(outlook.date.day - 1) % 7]);
      periods += static_cast<int>(record.bestPeriods.size());
      if (HasFatalFailure()) return;
    }
    // The moon misses a rise and a set each month: the empty clock texts were seen.
    EXPECT_GT(missingEvents, 0) << placeText;
    // Had no day of the month a best period, the loop over the periods would have checked nothing
    // and still passed.
    EXPECT_GT(periods, 0) << placeText;
  }
}

// Days computed side by side give the records of the same days one after another: every member
// the writers show (the JSON holds the curves and labels too), for a coastal and an inland place,
// with fewer, as many and more threads than days.
TEST(DayRecord, DaysSideBySideAreTheDaysOneAfterAnother) {
  for (const char* placeText : {"6/2/5", "Amherst"}) {
    SCOPED_TRACE(placeText);
    Place place;
    std::string error;
    ASSERT_TRUE(findPlace(placeText, &place, &error)) << error;
    std::vector<calendar::Date> dates;
    for (int d = 1; d <= 30; ++d) dates.push_back({1994, 10, d});  // daylight time ends on the 30th
    std::vector<DayRecord> oneByOne;
    for (const calendar::Date& date : dates)
      oneByOne.push_back(dayRecord(place, computeDay(place, date)));
    // All days go into one array, so their order counts too. The text is copied into a string
    // because the writer ends with the lambda.
    const auto json = [&](const std::vector<DayRecord>& days) {
      JsonWriter writer;
      writer.beginArray();
      for (const DayRecord& day : days) writeDayJson(writer, place, day);
      writer.endArray();
      return std::string(writer.text());
    };
    // The 30 dates do not share out evenly over 8 threads, and 64 threads are more than there are
    // dates.
    for (const int threads : {1, 3, 8, 64}) {
      SCOPED_TRACE(threads);
      const std::vector<DayRecord> sideBySide = dayRecords(place, dates, threads);
      // The size check is fatal because the loop below indexes both vectors. That loop then checks
      // that the records come back in the order of the dates, whichever thread finished first.
      ASSERT_EQ(sideBySide.size(), dates.size());
      for (std::size_t i = 0; i < dates.size(); ++i)
        EXPECT_EQ(sideBySide[i].date.day, dates[i].day);
      EXPECT_EQ(json(sideBySide), json(oneByOne));
      EXPECT_EQ(monthText(place, sideBySide), monthText(place, oneByOne));
      EXPECT_EQ(monthCsv(place, sideBySide), monthCsv(place, oneByOne));
    }
  }
  Place place;
  std::string error;
  ASSERT_TRUE(findPlace("Amherst", &place, &error)) << error;
  // An empty list of dates must give an empty result even when several threads are asked for.
  EXPECT_TRUE(dayRecords(place, {}, 8).empty());
}

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN equals another with the same bits. Reading
// sizeof(AstronomyDays) bytes from data() is right only while the days are stored inside the
// object, as in a std::array; with a vector it would not be. Any padding bytes would count as
// well.
bool sameBits(const astro::AstronomyDays& a, const astro::AstronomyDays& b) {
  return std::memcmp(a.data(), b.data(), sizeof(astro::AstronomyDays)) == 0;
}

// Adding to a day number and converting back carries over the ends of months and years: eight days
// from {1993, 11, 28} end with {1994, 0, 4}.
std::vector<calendar::Date> daysFrom(const calendar::Date& first, int count) {
  std::vector<calendar::Date> dates;
  for (int i = 0; i < count; ++i)
    dates.push_back(calendar::dateFromDaysSince1970(calendar::daysSince1970(first) + i));
  return dates;
}

// The astronomy days the charts share are those each chart computes alone, to the bit, for
// consecutive dates and dates in any order, on one thread and several: across the year's end and
// the clock's changes, at the coast and inland. The records made from them are each day's alone.
TEST(DayRecord, SharedAstronomyIsEachChartsOwn) {
  // Each chart covers four days, so charts of consecutive dates overlap and have days to share.
  // The last run jumps back and forth and holds January 5 twice, because sharing must not depend
  // on sorted or distinct dates.
  const std::vector<std::vector<calendar::Date>> runs = {
      daysFrom({1993, 11, 28}, 8),  // into 1994
      daysFrom({2026, 2, 5}, 6),    // daylight time from March 8
      daysFrom({2026, 9, 29}, 6),   // standard time from November 1
      {{1994, 0, 5}, {1993, 11, 31}, {1994, 0, 3}, {1994, 0, 5}, {1994, 5, 21}},
  };
  for (const char* placeText : {"6/2/5", "Amherst"}) {
    SCOPED_TRACE(placeText);
    Place place;
    std::string error;
    ASSERT_TRUE(findPlace(placeText, &place, &error)) << error;
    for (const std::vector<calendar::Date>& dates : runs) {
      SCOPED_TRACE(::testing::Message() << dates.front().year << "-" << dates.front().month + 1
                                        << "-" << dates.front().day);
      // The whole outlooks are kept, since the astronomy in their passes and the records made from
      // them are both compared below.
      std::vector<DayOutlook> alone;
      for (const calendar::Date& date : dates) alone.push_back(computeDay(place, date));
      for (const int threads : {1, 4}) {
        const std::vector<astro::AstronomyDays> shared = sharedAstronomy(place, dates, threads);
        ASSERT_EQ(shared.size(), dates.size());
        for (std::size_t i = 0; i < dates.size(); ++i)
          EXPECT_TRUE(sameBits(shared[i], alone[i].pass->days)) << i << " on " << threads;
      }
      const std::vector<DayRecord> records = dayRecords(place, dates, 3);
      for (std::size_t i = 0; i < dates.size(); ++i) {
        JsonWriter fromShared, fromAlone;
        writeDayJson(fromShared, place, records[i]);
        writeDayJson(fromAlone, place, dayRecord(place, alone[i]));
        EXPECT_EQ(fromShared.text(), fromAlone.text()) << i;
      }
    }
  }
}

// Days ranked as they come, the held ones cut to the first `top` after each, rank as all of them
// do: by the rating, and by a species' activity, with ties in both.
TEST(BestRanking, KeepingTheTopAsTheDaysComeRanksAsAllOfThem) {
  // Both lists have ties that a cut can split. By rating the days rank 70, 70, 55, 55, 40, 40, 40,
  // 10, so a top of 3 keeps one of the two days with 55. By trout, three days share 9, and a top
  // of 1 or 2 splits those.
  const int ratings[] = {40, 55, 40, 70, 55, 10, 70, 40};
  const int trout[] = {5, 9, 9, 1, 5, 9, 3, 5};
  std::vector<DayRecord> days;
  for (int i = 0; i < 8; ++i) {
    DayRecord day;
    day.date = {2026, 4, i + 1};
    day.rating = ratings[i];
    // Bass is 50 on every day, so a ranking that took the activity of the wrong species would see
    // all days tied.
    day.species = {{"Trout", trout[i]}, {"Bass", 50}};
    days.push_back(day);
  }
  for (const std::string species : {"", "Trout"}) {
    // A top of 9 is more than the eight days there are, so nothing may be cut.
    for (int top = 1; top <= 9; ++top) {
      SCOPED_TRACE(::testing::Message() << "'" << species << "' top " << top);
      std::vector<DayRecord> held;
      for (const DayRecord& day : days) {
        held.push_back(day);
        keepTop(held, species, top);
        EXPECT_LE(held.size(), static_cast<std::size_t>(top));
      }
      // A ranked day refers to its record through a pointer, so days and held must stay unchanged
      // while the two rankings are compared.
      const std::vector<RankedDay> all = rankDays(days, species, top);
      const std::vector<RankedDay> kept = rankDays(held, species, top);
      ASSERT_EQ(kept.size(), all.size());
      for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(kept[i].day->date.day, all[i].day->date.day) << i;
        EXPECT_EQ(kept[i].rank, all[i].rank);
        EXPECT_EQ(kept[i].speciesActivity, all[i].speciesActivity);
      }
    }
  }
}

}  // namespace
}  // namespace cli
