// The page of `biteline serve`: one place and date on a phone first, written as plain HTML and
// CSS from the day records the `day` command writes, with the chart as /chart.png shows it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/calendar.h"
#include "cli/day_record.h"
#include "cli/web_service.h"

namespace cli {

struct PageView {
  std::string placeName;   // UTF-8; empty when the page shows no day (an error, a search)
  std::string areaName;    // UTF-8; the database entry's area, empty for a position
  std::string placeField;  // the text in the place field
  calendar::Date date;     // the date field's value
  bool coastal = false;
  bool noaaTides = false;  // the station model chosen with the page's tide switch
  std::string chartUrl;
  std::string before, after;    // the query of the day before and after; empty at the years' ends
  std::vector<DayRecord> days;  // the date first, then the days after it
  std::vector<std::string> dayLinks;                         // the query of each of them
  std::string error;                                         // UTF-8, shown in place
  std::vector<std::pair<std::string, std::string>> choices;  // a search's names and queries
  std::vector<OwnPlace> own;
};

std::string pageHtml(const PageView& view);

// Text in HTML: & < > " ' escaped.
std::string htmlEscaped(std::string_view text);
// A query value: everything but letters, digits and -._~ percent-encoded.
std::string percentEncoded(std::string_view text);

}  // namespace cli
