#include "cli/day_writers.h"

#include "chart/best_times.h"
#include "cli/place_writers.h"
#include "cli/text_format.h"
#include "platform/cp437.h"

namespace cli {

namespace {

// hh:mm, or a blank-padded "-" where the event does not happen.
const char* textTime(const EventTime& event) {
  return event.clock.empty() ? "  -  " : event.clock.c_str();
}

// "05:12-07:30 (06:18)".
std::string periodText(const PeriodRecord& period) {
  return period.start + "-" + period.end + " (" + period.peak + ")";
}

std::string periodsText(const DayRecord& day) {
  std::string text;
  for (std::size_t i = 0; i < day.bestPeriods.size(); ++i)
    text += (i ? ", " : "") + periodText(day.bestPeriods[i]);
  return text;
}

}  // namespace

std::string dayText(const Place& place, const DayRecord& day) {
  std::string text = placeHeading(place);
  text += format(
      "Date %04d-%02d-%02d; the chart runs from %s %s (column 1, %lld s since "
      "1970)\n\n",
      day.date.year, day.date.month + 1, day.date.day, day.chartStartDate.c_str(),
      day.chartStartClock.c_str(), static_cast<long long>(day.chartStart));

  text +=
      format("Rating %d of 100 (the day's highest activity on the chart's scale)\n", day.rating);
  text += format("Best periods, start-end (peak), at %d%% of that or more: ",
                 static_cast<int>(chart::kBestShare * 100));
  text += day.bestPeriods.empty() ? "none" : periodsText(day);
  text += "\n\n";

  text += "Day              Sunrise  Sunset  Moonrise  Moonset  Illuminated  Nearness\n";
  for (const AstronomyDayRecord& astronomy : day.days)
    text += format("%s %-4s %7s %7s %9s %8s %11.1f%% %9.3f\n", astronomy.isoDate.c_str(),
                   astronomy.dateText.substr(0, 3).c_str(), textTime(astronomy.sunrise),
                   textTime(astronomy.sunset), textTime(astronomy.moonrise),
                   textTime(astronomy.moonset), static_cast<double>(astronomy.illuminationPercent),
                   static_cast<double>(astronomy.moonNearness));

  if (day.tidePanel) {
    text +=
        "\nHigh and low waters (height in feet at this place)\nColumn  Day         Time   "
        "Water  Height\n";
    for (const TideTurnRecord& turn : day.tideTurns)
      text += format("%6d  %s  %5s  %-5s  %+6.2f\n", turn.column, turn.dateText.c_str(),
                     turn.clock.c_str(), turn.high ? "high" : "low", turn.feet);
  } else {
    text += "\nNo tide: an inland place.\n";
  }

  text += place.coastal ? "\nSpecies (saltwater list, the chart's panel after T)\n"
                        : "\nSpecies (freshwater list)\n";
  for (std::size_t i = 0; i < day.species.size(); ++i)
    text += format("%2zu. %-18s %3d\n", i + 1, day.species[i].name, day.species[i].activity);
  return text;
}

void writeDayJson(JsonWriter& json, const Place& place, const DayRecord& day) {
  json.beginObject();
  json.key("place");
  writePlaceJson(json, place);
  json.member("date", format("%04d-%02d-%02d", day.date.year, day.date.month + 1, day.date.day));
  json.member("chartStart", day.chartStart);

  json.key("days");
  json.beginArray();
  for (const AstronomyDayRecord& astronomy : day.days) {
    json.beginObject();
    json.member("date", astronomy.isoDate);
    json.member("sunrise", astronomy.sunrise.hours);
    json.member("sunset", astronomy.sunset.hours);
    json.member("moonrise", astronomy.moonrise.hours);
    json.member("moonset", astronomy.moonset.hours);
    json.member("illuminationPercent", astronomy.illuminationPercent);
    json.member("moonNearness", astronomy.moonNearness);
    json.endObject();
  }
  json.endArray();

  json.key("timeLabels");
  json.beginArray();
  for (const std::string& label : day.timeLabels) json.string(label);
  json.endArray();

  json.key("tideHeight");
  if (day.tidePanel) {
    json.beginArray();
    for (const float feet : day.tideHeights) json.number(feet);
    json.endArray();
  } else {
    json.null();
  }
  json.key("tideTurns");
  json.beginArray();
  for (const TideTurnRecord& turn : day.tideTurns) {
    json.beginObject();
    json.member("column", turn.column);
    json.member("time", turn.label);
    json.member("kind", turn.high ? "high" : "low");
    json.endObject();
  }
  json.endArray();

  json.key("activityRaw");
  json.beginArray();
  for (const float score : day.activityRaw) json.number(score);
  json.endArray();
  json.key("activitySmoothed");
  json.beginArray();
  for (const double value : day.activitySmoothed) json.number(value);
  json.endArray();

  json.key("species");
  json.beginArray();
  for (const chart::RankedSpecies& entry : day.species) {
    json.beginObject();
    json.member("name", platform::cp437ToUtf8(entry.name));
    json.member("activity", entry.activity);
    json.endObject();
  }
  json.endArray();

  json.member("rating", day.rating);
  json.key("bestPeriods");
  json.beginArray();
  for (const PeriodRecord& period : day.bestPeriods) {
    json.beginObject();
    json.member("start", period.start);
    json.member("peak", period.peak);
    json.member("end", period.end);
    json.member("startColumn", period.startColumn);
    json.member("peakColumn", period.peakColumn);
    json.member("endColumn", period.endColumn);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

std::string monthText(const Place& place, std::span<const DayRecord> days) {
  const calendar::Date& first = days.front().date;
  std::string text = placeHeading(place);
  text += format("%s %d: each day's rating (0 to 100) and best periods, start-end (peak)\n\n",
                 calendar::monthNames[static_cast<std::size_t>(first.month)], first.year);
  constexpr int kTideSlots = 4, kTideSlot = 17;  // four high and low waters a day, mostly
  text += "Date       Day  Rating  Sunrise  Sunset  Moonrise  Moonset  Illuminated  ";
  if (place.coastal) text += format("%-*s", kTideSlots * kTideSlot, "High and low waters (feet)");
  text += "Best periods\n";
  for (const DayRecord& day : days) {
    const AstronomyDayRecord& chosen = day.days[1];
    text += format("%04d-%02d-%02d %-4s %6d  %7s %7s %9s %8s %11.1f%%  ", day.date.year,
                   day.date.month + 1, day.date.day, day.weekday.c_str(), day.rating,
                   textTime(chosen.sunrise), textTime(chosen.sunset), textTime(chosen.moonrise),
                   textTime(chosen.moonset), static_cast<double>(chosen.illuminationPercent));
    if (place.coastal) {
      std::string waters;
      for (const TideTurnRecord& turn : day.tideTurns) {
        if (!turn.onChosenDate) continue;
        const std::string water =
            format("%s %s %+.1f", turn.high ? "high" : "low ", turn.clock.c_str(), turn.feet);
        waters += format("%-*s", kTideSlot, water.c_str());
      }
      text += format("%-*s", kTideSlots * kTideSlot, waters.c_str());
    }
    text += periodsText(day) + "\n";
  }
  return text;
}

std::string monthCsv(const Place& place, std::span<const DayRecord> days) {
  std::string text =
      "date,weekday,rating,bestPeriods,sunrise,sunset,moonrise,moonset,illuminationPercent,"
      "moonNearness";
  text += place.coastal ? ",tides\n" : "\n";
  for (const DayRecord& day : days) {
    const AstronomyDayRecord& chosen = day.days[1];
    // The lists within a field are separated by blanks (periods) and semicolons (waters); an
    // event that does not happen is an empty field.
    std::string periods;
    for (const PeriodRecord& period : day.bestPeriods)
      periods += (periods.empty() ? "" : " ") + period.start + "-" + period.peak + "-" + period.end;
    text += format("%04d-%02d-%02d,%s,%d,%s,%s,%s,%s,%s,%.1f,%.3f", day.date.year,
                   day.date.month + 1, day.date.day, day.weekday.c_str(), day.rating,
                   periods.c_str(), chosen.sunrise.clock.c_str(), chosen.sunset.clock.c_str(),
                   chosen.moonrise.clock.c_str(), chosen.moonset.clock.c_str(),
                   static_cast<double>(chosen.illuminationPercent),
                   static_cast<double>(chosen.moonNearness));
    if (place.coastal) {
      std::string waters;
      for (const TideTurnRecord& turn : day.tideTurns)
        if (turn.onChosenDate)
          waters += format("%s%s %s %.2f", waters.empty() ? "" : ";", turn.high ? "high" : "low",
                           turn.clock.c_str(), turn.feet);
      text += "," + waters;
    }
    text += "\n";
  }
  return text;
}

}  // namespace cli
