// biteline serve [--listen ADDR:PORT]
#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "app/profile.h"
#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/text_format.h"
#include "cli/web_service.h"
#include "places/place_database.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/http_server.h"
#include "platform/printable.h"
#include "selection/selection_state.h"

namespace cli {

namespace {

constexpr const char* kDefaultListen = "127.0.0.1:8094";

// "ADDR:PORT", with an IPv6 address in brackets; port 0 lets the system choose.
bool parseListen(std::string_view text, platform::http::Address* out, std::string* error) {
  const std::size_t colon = text.rfind(':');
  const auto refuse = [&] {
    *error = "--listen takes ADDR:PORT (127.0.0.1:8094, [::1]:8094), not '" +
             platform::printable(text) + "'";
    return false;
  };
  if (colon == std::string_view::npos) return refuse();
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  int n = -1;
  const auto result = std::from_chars(port.data(), port.data() + port.size(), n);
  if (port.empty() || result.ec != std::errc() || result.ptr != port.data() + port.size() ||
      n < 0 || n > 65535)
    return refuse();
  in_addr v4{};
  in6_addr v6{};
  const std::string name(host);
  if (inet_pton(AF_INET, name.c_str(), &v4) != 1 && inet_pton(AF_INET6, name.c_str(), &v6) != 1)
    return refuse();
  *out = {name, n};
  return true;
}

bool isLoopback(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Today by the clock, in the years predicted; the clock's zone is read by one request at a time.
calendar::Date today() {
  static std::mutex clock;
  const std::lock_guard<std::mutex> one(clock);
  const platform::clock::MonthDay now = platform::clock::today();
  calendar::Date date{
      std::clamp(platform::clock::thisYear(), calendar::kFirstYear, calendar::kLastYear), now.month,
      now.day};
  date.day = std::min(date.day, calendar::monthLength(date.year, date.month));
  return date;
}

// What the profile gives the page: its place and the user's own places. The profile is read as
// the interactive program reads it at start-up, and never written.
WebSetting settingFromProfile() {
  selection::SelectionState chosen;
  app::readProfile(chosen);
  WebSetting setting;
  const auto own = places::specialPlaces();
  for (const places::SpecialPlaceRecord& place : own)
    setting.own.push_back({platform::cp437ToUtf8(place.name.data()),
                           format("%.4f,%.4f,%d", place.latitude.decimalDegrees(),
                                  -place.longitude.decimalDegrees(), place.timeZone)});
  if (places::isSpecialSelection(chosen.regionIndex, chosen.areaIndex)) {
    if (chosen.placeIndex >= 0 && static_cast<std::size_t>(chosen.placeIndex) < own.size())
      setting.homePosition = setting.own[static_cast<std::size_t>(chosen.placeIndex)].position;
  } else {
    setting.homePlace = format("%d/%d/%d", chosen.regionIndex, chosen.areaIndex, chosen.placeIndex);
  }
  Place check;
  std::string error;
  if (setting.homePosition.empty() && !findPlace(setting.homePlace, &check, &error)) {
    for (const Place& place : databasePlaces())
      if (!place.heading) {
        setting.homePlace = format("%d/%d/%d", place.region, place.area, place.index);
        break;
      }
  }
  setting.today = today;
  return setting;
}

platform::http::Response handle(void* context, const std::string& method,
                                const std::string& target) {
  try {
    return answerRequest(*static_cast<WebService*>(context), method, target);
  } catch (const std::exception&) {
    // Out of memory or threads: this request fails, the server goes on.
    return {503, "text/plain; charset=utf-8", "busy, try again\n", {}};
  }
}

}  // namespace

int runServe(std::span<char* const> words) {
  Options options;
  if (!readCommandOptions("serve", words, &options)) return kUsageError;
  platform::http::Address address;
  std::string error;
  if (!parseListen(options.has("--listen") ? options.value("--listen") : kDefaultListen, &address,
                   &error))
    return usageError(error, false);

  WebService service;
  service.setting = settingFromProfile();

  // SIGINT and SIGTERM are taken here, by this thread alone: the server's threads, started
  // after, inherit the mask. A write to a closed connection fails instead of ending the program.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigaddset(&ending, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  platform::http::Limits limits;
  limits.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2U, 8U));
  const auto server = platform::http::startServer(address, limits, handle, &service, &error);
  if (!server) return usageError(error, false);
  const bool ipv6 = address.host.find(':') != std::string::npos;
  const std::string url = "http://" + (ipv6 ? "[" + address.host + "]" : address.host) + ":" +
                          std::to_string(server->port()) + "/";
  if (isLoopback(address.host))
    std::fprintf(stderr, "biteline: serving %s on this computer only (Ctrl-C ends it)\n",
                 url.c_str());
  else
    std::fprintf(stderr,
                 "biteline: serving %s to the network, without authentication: anyone who can "
                 "reach this address can see it (Ctrl-C ends it)\n",
                 url.c_str());
  std::fflush(stderr);

  sigdelset(&ending, SIGPIPE);
  int signal = 0;
  while (sigwait(&ending, &signal) != 0) {
  }
  // The server finishes the requests under way and closes its connections as it goes.
  return 0;
}

}  // namespace cli
