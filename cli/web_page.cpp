/*
 * Builds the prediction web page as one HTML string from a PageView that the caller has filled in;
 * nothing is computed or fetched here. pageHtml writes the head, the search form and, where the
 * view has them, an error, a list of choices, the day and the user's own places. It hands the day
 * to dayParts, which needs at least one entry in view.days. Names, links and messages pass through
 * htmlEscaped on their way in, and text still in code page 437 is converted to UTF-8 before that.
 */
#include "cli/web_page.h"

#include <algorithm>

#include "cli/json.h"
#include "cli/text_format.h"
#include "platform/cp437.h"

namespace cli {

namespace {

// This goes into the page by plain appending, not through format, so its percent signs stand
// single and its length is not bound by format's 255 bytes. Its ids and classes must match those
// written by dayParts and pageHtml.
constexpr const char* kStyle = R"(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0 auto;max-width:1200px;padding:8px 12px 24px;font:17px/1.45 system-ui,sans-serif;
color:#111;background:#f6f7f4}
h1{font-size:1.1em;margin:4px 0 8px;color:#254}
h2{font-size:1.35em;margin:12px 0 0}
h3{font-size:1.05em;margin:18px 0 6px;border-bottom:1px solid #cdd}
form{display:flex;flex-wrap:wrap;gap:8px;align-items:flex-end}
label{display:flex;flex-direction:column;flex:1 1 150px;font-size:.85em;color:#444}
input{font:inherit;min-height:48px;padding:6px 10px;border:1px solid #889;border-radius:8px;
width:100%;background:#fff;color:#111}
button,a.button{font:inherit;min-height:48px;min-width:48px;padding:10px 16px;border-radius:8px;
border:1px solid #254;background:#2a6a4a;color:#fff;text-decoration:none;display:inline-flex;
align-items:center;justify-content:center}
nav{display:flex;gap:8px;margin:12px 0}
nav a.button{flex:1 1 0}
.error{background:#fde8e4;border:1px solid #c43;color:#711;padding:10px 12px;border-radius:8px}
.choices{list-style:none;padding:0;margin:8px 0}
.choices a{display:block;padding:12px 8px;min-height:48px;border-bottom:1px solid #dde;color:#143}
#chart{display:block;width:100%;height:auto;image-rendering:pixelated;background:#000;
border-radius:4px;margin:8px 0}
.day{display:grid;grid-template-columns:minmax(0,1fr);gap:0 24px}
@media (min-width:1000px){.day{grid-template-columns:minmax(0,640px) minmax(0,1fr)}}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:8px 6px;border-bottom:1px solid #e2e4e0}
th{font-weight:600;color:#333}
.rating{display:inline-block;min-width:3em;text-align:center;font-weight:700;border-radius:6px;
padding:6px 8px}
#week a{display:flex;align-items:center;min-height:44px;color:#143}
.muted{color:#555;font-size:.9em}
footer{margin-top:24px;color:#555;font-size:.85em}
)";

std::string iso(const calendar::Date& date) {
  // Months are counted from 0 in calendar::Date and from 1 in the text: year 2024, month 0, day 5
  // gives 2024-01-05.
  return format("%04d-%02d-%02d", date.year, date.month + 1, date.day);
}

std::string utf8(const std::string& cp437) { return platform::cp437ToUtf8(cp437); }

// The rating's colour: red for a poor day through yellow to green for a good one.
std::string ratingStyle(int rating) {
  // Ratings 0 to 100 are spread over hues 0 to 120: 50 gives 60, which is yellow, and 100 gives
  // 120, green. The clamp keeps a rating outside the range from running on into other colours.
  const int hue = std::clamp(rating, 0, 100) * 120 / 100;
  // The doubled percent signs come out single, so a rating of 50 gives hsl(60,70%,72%).
  return format("background:hsl(%d,70%%,72%%)", hue);
}

// A number as the day's JSON writes it, for the page's data attributes.
template <typename Number>
std::string jsonNumber(Number value) {
  JsonWriter json;
  json.number(value);
  return std::string(json.text());
}

// An event without a clock text shows a dash, so its table cell is not left blank.
std::string clockOrDash(const EventTime& event) { return event.clock.empty() ? "-" : event.clock; }

// The cell carries the time twice: as text for the reader, and as a number in data-hours for
// scripts. The heading and id are written unescaped, so they must be plain literals like those
// dayParts passes.
void row(std::string& out, const char* heading, const char* id, const EventTime& event) {
  out += "<tr><th>" + std::string(heading) + "</th><td id=\"" + id + "\" data-hours=\"" +
         jsonNumber(event.hours) + "\">" + clockOrDash(event) + "</td></tr>";
}

void dayParts(std::string& out, const PageView& view) {
  // front() on an empty vector is undefined behaviour; pageHtml calls this only when view.days has
  // an entry.
  const DayRecord& day = view.days.front();
  // The second astronomy record supplies the date, sun and moon shown for a day, here and in the
  // week's table, so a DayRecord's days must hold at least two.
  const AstronomyDayRecord& sky = day.days[1];
  out += "<h2 id=\"place\">" + htmlEscaped(view.placeName) + "</h2>";
  out += "<p class=\"muted\" id=\"date\">" +
         (view.areaName.empty() ? "" : htmlEscaped(view.areaName) + " &middot; ") +
         htmlEscaped(utf8(sky.dateText)) + format(" %d", day.date.year) + "</p>";
  out += "<nav>";
  // An empty link means there is no day to go to on that side, and its button is left out.
  if (!view.before.empty())
    out += "<a class=\"button\" id=\"before\" href=\"/" + htmlEscaped(view.before) +
           "\">&#9664; Day before</a>";
  if (!view.after.empty())
    out += "<a class=\"button\" id=\"after\" href=\"/" + htmlEscaped(view.after) +
           "\">Day after &#9654;</a>";
  out += "</nav>";
  // Where the picture cannot be had, its place says so.
  out += "<div class=\"day\"><div>";
  // The browser turns the entities in onerror back into characters before running it, so the
  // script holds an ordinary <p> element in single quotes. Written without entities, its double
  // quotes would end the attribute early.
  out += "<img id=\"chart\" src=\"" + htmlEscaped(view.chartUrl) +
         "\" width=\"640\" height=\"480\" alt=\"The chart of the day\" onerror=\"this.outerHTML="
         "'&lt;p class=&quot;error&quot; id=&quot;chart-error&quot;&gt;The chart could not be "
         "loaded.&lt;/p&gt;'\">";
  out += "</div><div><section><h3>Rating and best periods</h3>";
  out += format("<p><span class=\"rating\" id=\"rating\" style=\"%s\">%d</span></p>",
                ratingStyle(day.rating).c_str(), day.rating);
  if (day.bestPeriods.empty()) {
    out += "<p class=\"muted\">No best period.</p>";
  } else {
    out += "<table id=\"best\"><tr><th>Start</th><th>Peak</th><th>End</th></tr>";
    for (const PeriodRecord& period : day.bestPeriods)
      out += "<tr><td class=\"start\">" + period.start + "</td><td class=\"peak\">" + period.peak +
             "</td><td class=\"end\">" + period.end + "</td></tr>";
    out += "</table>";
  }
  out += "</section><section><h3>Sun and moon</h3><table id=\"sky\">";
  row(out, "Sunrise", "sunrise", sky.sunrise);
  row(out, "Sunset", "sunset", sky.sunset);
  row(out, "Moonrise", "moonrise", sky.moonrise);
  row(out, "Moonset", "moonset", sky.moonset);
  out += "<tr><th>Moon lit</th><td id=\"illumination\" data-percent=\"" +
         jsonNumber(sky.illuminationPercent) + "\">" +
         format("%.0f%%", static_cast<double>(sky.illuminationPercent)) + "</td></tr>";
  out += "</table></section>";
  if (view.coastal) {
    out += "<section><h3>Tides</h3><table id=\"tides\">";
    // Remembers whether a turn was written, since tideTurns can be non-empty and yet hold none for
    // the chosen date.
    bool any = false;
    for (const TideTurnRecord& turn : day.tideTurns) {
      // Turns marked as belonging to another date are passed over, so the table shows the chosen
      // day alone.
      if (!turn.onChosenDate) continue;
      any = true;
      out += format("<tr data-column=\"%d\"><th class=\"kind\">%s</th><td class=\"time\">",
                    turn.column, turn.high ? "High" : "Low") +
             turn.clock + "</td><td>" + format("%.1f ft", turn.feet) + "</td></tr>";
    }
    if (!any) out += "<tr><td class=\"muted\">No high or low water this day.</td></tr>";
    out += "</table></section>";
  }
  // A single day is headed "This day"; seven give "The next 7 days". The temporary string behind
  // c_str() lives until the end of the whole statement, so the outer format can still read it.
  out += format(
      "<section><h3>%s</h3><table id=\"week\">",
      view.days.size() == 1 ? "This day" : format("The next %zu days", view.days.size()).c_str());
  for (std::size_t i = 0; i < view.days.size(); ++i) {
    const DayRecord& d = view.days[i];
    // dayLinks runs parallel to days, so it needs at least as many entries.
    out += "<tr><td><a href=\"/" + htmlEscaped(view.dayLinks[i]) + "\">" +
           htmlEscaped(utf8(d.days[1].dateText)) + "</a></td>" +
           format("<td><span class=\"rating\" style=\"%s\">%d</span></td>",
                  ratingStyle(d.rating).c_str(), d.rating) +
           "<td class=\"muted\">" + clockOrDash(d.days[1].sunrise) + " &ndash; " +
           clockOrDash(d.days[1].sunset) + "</td></tr>";
  }
  out += "</table></section></div></div>";
}

}  // namespace

// Both kinds of quote are replaced, so the result fits element text and quoted attributes alike.
// Each character is looked at once and the output is not read again; text already escaped would be
// escaped twice, "&lt;" becoming "&amp;lt;".
std::string htmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string percentEncoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Bytes above 127 may be negative as char, and std::isalnum is undefined for negative values
    // other than EOF.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~')
      out += c;
    else
      out += format("%%%02X", u);
  }
  return out;
}

std::string pageHtml(const PageView& view) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>";
  out += view.placeName.empty()
             ? "Biteline Prediction"
             : htmlEscaped(view.placeName) + " " + iso(view.date) + " &ndash; Biteline Prediction";
  out += "</title><style>";
  out += kStyle;
  out += "</style></head><body><h1>Biteline Prediction</h1>";
  out +=
      "<form action=\"/\" method=\"get\"><label>Place<input name=\"place\" id=\"place-field\" "
      "list=\"own\" autocomplete=\"off\" placeholder=\"Name or sound-alike\" value=\"" +
      htmlEscaped(view.placeField) + "\"></label>";
  // A date input reads value, min and max as YYYY-MM-DD, however the browser displays them, and
  // this is the form iso gives.
  out +=
      "<label>Date<input type=\"date\" name=\"date\" id=\"date-field\" min=\"1901-01-01\" "
      "max=\"2099-12-31\" value=\"" +
      iso(view.date) + "\"></label>";
  // The std::string at the start is needed because two string literals cannot be joined with +.
  out += std::string("<label>Tides<select name=\"tides\" id=\"tides-field\">") +
         "<option value=\"classic\"" + (view.noaaTides ? "" : " selected") +
         ">Classic tables</option><option value=\"noaa\"" + (view.noaaTides ? " selected" : "") +
         ">NOAA stations</option></select></label><button type=\"submit\">Show</button></form>";
  // The id "own" is what the place field's list attribute refers to; the browser then suggests the
  // user's own places while typing.
  if (!view.own.empty()) {
    out += "<datalist id=\"own\">";
    for (const OwnPlace& own : view.own) out += "<option value=\"" + htmlEscaped(own.name) + "\">";
    out += "</datalist>";
  }
  if (!view.error.empty())
    out += "<p class=\"error\" id=\"error\" role=\"alert\">" + htmlEscaped(view.error) + "</p>";
  if (!view.choices.empty()) {
    out += "<ul class=\"choices\" id=\"choices\">";
    // The query has to bring its own "?" and first parameter, as the date is added after it with
    // "&". That ampersand is written as an entity because it stands inside an attribute.
    for (const auto& [name, query] : view.choices)
      out += "<li><a href=\"/" + htmlEscaped(query) + "&amp;date=" + iso(view.date) + "\">" +
             htmlEscaped(name) + "</a></li>";
    out += "</ul>";
  }
  if (!view.days.empty()) dayParts(out, view);
  if (!view.own.empty()) {
    out += "<section><h3>Your places</h3><ul class=\"choices\" id=\"own-places\">";
    // The position is percent-encoded first, for the URL, and the result escaped for the attribute
    // around it.
    for (const OwnPlace& own : view.own)
      out += "<li><a href=\"/?at=" + htmlEscaped(percentEncoded(own.position)) +
             "&amp;date=" + iso(view.date) + "\">" + htmlEscaped(own.name) + "</a></li>";
    out += "</ul></section>";
  }
  out +=
      "<footer>Computed on this computer by biteline serve; nothing here comes from the "
      "internet.</footer></body></html>\n";
  return out;
}

}  // namespace cli
