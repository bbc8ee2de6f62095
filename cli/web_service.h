// What `biteline serve` answers: the page and the command line's outputs for the parameters of a
// request. Each endpoint calls the functions its command calls, so that its bytes are the
// command's stdout for the same place and date. Safe to call from several threads at once: the
// days are computed side by side (each record carries its year), the charts, drawn in the one
// graphics framebuffer, one after another.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "calendar/calendar.h"
#include "cli/place_query.h"
#include "platform/http_server.h"

namespace cli {

// One of the user's own places from the profile, offered as a position.
struct OwnPlace {
  std::string name;      // UTF-8
  std::string position;  // "LAT,LON,TZ" as --at takes it
};

// What the server knows from its start: the profile's place and own places, and where today
// comes from (the clock, read again for every request that needs it).
struct WebSetting {
  std::string homePlace;     // a --place value ("2/0/5") or, for an own place, empty
  std::string homePosition;  // an --at value when the profile's place is an own place
  std::vector<OwnPlace> own;
  calendar::Date (*today)() = nullptr;
};

// The answers of recent requests, by their canonical form (the place's indices, the date): at
// most `entries` of them and `bytes` of bodies together (a month's JSON is most of a megabyte, a
// chart some ten kilobytes), the least recently used given up first.
class ResponseCache {
 public:
  ResponseCache(std::size_t entries, std::size_t bytes) : capacity_(entries), budget_(bytes) {}
  std::shared_ptr<const platform::http::Response> find(const std::string& key);
  void keep(const std::string& key, std::shared_ptr<const platform::http::Response> response);

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const platform::http::Response>>;
  std::mutex mutex_;
  std::size_t capacity_, budget_;
  std::size_t used_ = 0;    // bytes of the bodies kept
  std::list<Entry> order_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

struct WebService {
  WebSetting setting;
  std::mutex chartMutex;  // the graphics framebuffer is one
  ResponseCache cache{512, 32 << 20};
};

// The answer to a request: `method` and `target` (path and query, still percent-encoded) as the
// client sent them.
platform::http::Response answerRequest(WebService& service, const std::string& method,
                                       const std::string& target);

// A request target's query: the parameters' decoded names and values, or false with the one-line
// reason (bad percent-encoding, invalid UTF-8, a control character, a parameter given twice).
bool parseQuery(std::string_view query, std::vector<std::pair<std::string, std::string>>* out,
                std::string* error);

}  // namespace cli
