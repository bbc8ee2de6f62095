// `biteline serve` under load on loopback: connections kept open, each sending its share of the
// requests one after another, mixing the page, the JSON and CSV outputs and charts (most of them
// new to the cache). Reported: the latency percentiles, the answers that were not 200, and the
// growth of the server's resident memory from after a warm-up to the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/served_program.h"

namespace {

using biteline::testing::ServedProgram;
using Clock = std::chrono::steady_clock;

// The server's resident memory in KiB.
long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// One keep-alive connection: a request and its answer's status (0 when the connection failed).
class Connection {
 public:
  explicit Connection(int port) : port_(port) { fd_ = biteline::testing::connectTo(port); }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  int request(const std::string& target) {
    if (fd_ < 0 && (fd_ = biteline::testing::connectTo(port_)) < 0) return 0;
    if (!biteline::testing::sendAll(fd_, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
      return reconnect();
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!fill()) return reconnect();
    const int status = std::atoi(buffer_.c_str() + 9);
    const std::size_t length = buffer_.find("Content-Length: ");
    const std::size_t bodyBytes =
        length < end ? std::strtoul(buffer_.c_str() + length + 16, nullptr, 10) : 0;
    while (buffer_.size() < end + 4 + bodyBytes)
      if (!fill()) return reconnect();
    const bool closing = buffer_.substr(0, end).find("Connection: close") != std::string::npos;
    buffer_.erase(0, end + 4 + bodyBytes);
    if (closing) reconnect();
    return status;
  }

 private:
  bool fill() {
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int reconnect() {
    close(fd_);
    fd_ = -1;
    buffer_.clear();
    return 0;
  }
  int port_;
  int fd_ = -1;
  std::string buffer_;
};

// The i-th request of the mix.
std::string target(int i) {
  static const char* const kMonths[] = {"01", "02", "03", "04", "05", "06",
                                        "07", "08", "09", "10", "11", "12"};
  const int day = i % 28 + 1, month = i / 28 % 12;
  const std::string date =
      std::string("1994-") + kMonths[month] + "-" + (day < 10 ? "0" : "") + std::to_string(day);
  switch (i % 6) {
    case 0:
      return "/?place=6/4/4&date=1994-06-21";  // the page, cached after the first
    case 1:
      return "/day.json?place=6/4/4&date=" + date;
    case 2:
      return "/chart.png?place=Amherst&date=" + date;  // mostly new charts
    case 3:
      return std::string("/month.csv?place=6/4/4&date=1994-") + kMonths[month];
    case 4:
      return std::string("/month.json?place=Amherst&date=1994-") + kMonths[i / 7 % 12];
    default:
      return "/?place=6/2/5&date=" + date;  // pages of new days
  }
}

struct Run {
  std::vector<double> micros;
  int failures = 0;
};

// `total` requests from `connections` connections; the targets from `pick`.
Run load(int port, int total, int connections, std::string (*pick)(int)) {
  std::vector<Run> runs(static_cast<std::size_t>(connections));
  std::atomic<int> next{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < connections; ++c)
    clients.emplace_back([&, c] {
      Connection connection(port);
      Run& run = runs[static_cast<std::size_t>(c)];
      for (int i = next++; i < total; i = next++) {
        const auto start = Clock::now();
        const int status = connection.request(pick(i));
        run.micros.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (status != 200) ++run.failures;
      }
    });
  for (std::thread& client : clients) client.join();
  Run all;
  for (Run& run : runs) {
    all.micros.insert(all.micros.end(), run.micros.begin(), run.micros.end());
    all.failures += run.failures;
  }
  std::sort(all.micros.begin(), all.micros.end());
  return all;
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
}

void report(benchmark::State& state, const Run& run) {
  state.counters["p50_us"] = percentile(run.micros, 0.50);
  state.counters["p99_us"] = percentile(run.micros, 0.99);
  state.counters["max_us"] = run.micros.empty() ? 0.0 : run.micros.back();
  state.counters["requests"] = static_cast<double>(run.micros.size());
  state.counters["not_200"] = run.failures;
}

// 20,000 requests of the mix from 64 connections.
void BM_ServeMixedLoad(benchmark::State& state) {
  ServedProgram server(BITELINE_PROGRAM_PATH);
  if (server.port() <= 0) return state.SkipWithError("the server did not start");
  load(server.port(), 2000, 64, target);  // warm-up
  const long before = residentKiB(server.pid());
  Run run;
  for (auto _ : state) run = load(server.port(), 20000, 64, target);
  report(state, run);
  state.counters["rss_growth_kib"] = static_cast<double>(residentKiB(server.pid()) - before);
}
BENCHMARK(BM_ServeMixedLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One connection: the same page again (from the cache), and charts of days not asked before.
void BM_ServeCachedPage(benchmark::State& state) {
  ServedProgram server(BITELINE_PROGRAM_PATH);
  if (server.port() <= 0) return state.SkipWithError("the server did not start");
  Run run;
  for (auto _ : state)
    run = load(server.port(), 2000, 1, [](int) { return std::string(target(0)); });
  report(state, run);
}
BENCHMARK(BM_ServeCachedPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ServeNewChart(benchmark::State& state) {
  ServedProgram server(BITELINE_PROGRAM_PATH);
  if (server.port() <= 0) return state.SkipWithError("the server did not start");
  Run run;
  for (auto _ : state) run = load(server.port(), 336, 1, [](int i) { return target(i * 6 + 2); });
  report(state, run);
}
BENCHMARK(BM_ServeNewChart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
