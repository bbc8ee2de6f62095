// The page of `biteline serve` in a real browser (headless Chromium, when installed): loaded on a
// phone's and a desktop's screen, its chart is the picture `chart --png` writes and its texts
// are those of `day --json`. The screenshots stay in the build tree to be looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/json_reader.h"
#include "tests/png_picture.h"
#include "tests/program_run.h"
#include "tests/served_program.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::get;
using biteline::testing::ProgramRun;
using biteline::testing::RunResult;
using biteline::testing::ServedProgram;
using biteline::testing::TempDirectory;

// An absolute path, since execv does not search PATH. SetUp tests this same path before a server
// is started.
constexpr const char* kChromium = "/usr/bin/chromium";

// One run of headless Chromium with `args` after the common ones; its stdout, or nullopt when it
// did not end well within a minute.
std::optional<std::string> chromium(const fs::path& profile, std::vector<std::string> args) {
  // The first entry becomes the browser's argv[0]. The caller's arguments follow the common ones,
  // so a page's URL can come last. Each call names its own profile directory, and the virtual time
  // budget gives the page up to five seconds of its own clock to load before it is captured.
  std::vector<std::string> all = {kChromium,
                                  "--headless",
                                  "--no-sandbox",
                                  "--disable-gpu",
                                  "--hide-scrollbars",
                                  "--no-first-run",
                                  "--disable-extensions",
                                  "--user-data-dir=" + profile.string(),
                                  "--virtual-time-budget=5000"};
  all.insert(all.end(), args.begin(), args.end());
  // execv takes an array of mutable char pointers ended by a null one. The pointers lead into the
  // strings of `all`, which must not change or grow from here to the exec.
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The directory must exist before the fork, because the child opens stdout.txt in it.
  fs::create_directories(profile);
  const fs::path out = profile / "stdout.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    dup2(null, 2);
    // A pending alarm survives execv, so a browser that hangs is killed by SIGALRM. It then has
    // not exited normally, and the parent returns nullopt.
    alarm(60);
    execv(kChromium, argv.data());
    // Reached only when execv fails. _exit leaves the test program's exit handlers and copied
    // output buffers alone, and the non-zero status becomes nullopt in the parent.
    _exit(127);
  }
  int status = 0;
  // The order matters: after a failed fork `child` is -1, and waitpid(-1) would wait for any child
  // of the test instead.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  return biteline::testing::readFile(out);
}

// Every text between `before` and the next `after`, in order.
std::vector<std::string> between(std::string_view text, std::string_view before,
                                 std::string_view after) {
  // For "<td>a</td><td>b</td>" with "<td>" and "</td>" the first text starts at 4 and ends at 5;
  // the search goes on from 4, finds the next "<td>" at 10, and the result is a, b. A last text
  // without its `after` is dropped. `before` must not be empty, or the search would stay in one
  // place.
  std::vector<std::string> all;
  for (std::size_t at = text.find(before); at != std::string_view::npos;
       at = text.find(before, at)) {
    at += before.size();
    const std::size_t end = text.find(after, at);
    if (end == std::string_view::npos) break;
    all.emplace_back(text.substr(at, end - at));
  }
  return all;
}

// An absent element and an empty one both give an empty string, so a caller that must tell them
// apart checks for the element itself.
std::string first(std::string_view text, std::string_view before, std::string_view after) {
  const std::vector<std::string> all = between(text, before, after);
  return all.empty() ? std::string() : all.front();
}

// The text of an element: after its start tag's '>'.
std::string content(const std::string& element) { return element.substr(element.rfind('>') + 1); }

// An address in the dumped page has "&amp;" where the request needs "&": "a&amp;b" becomes "a&b".
// Each replacement shortens the text by four characters, so the loop ends.
std::string unescaped(std::string text) {
  for (std::size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

// Each test gets its own server and directory. Members are destroyed in reverse order, so the
// server goes before the directory does.
class PageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies can use server_ and
    // url_ without checking them.
    if (access(kChromium, X_OK) != 0)
      GTEST_SKIP() << "no Chromium at " << kChromium
                   << " (apt-get install chromium): the page is not tried in a browser";
    server_ = std::make_unique<ServedProgram>(
        BITELINE_BINARY, std::vector<std::string>{"BITELINE_TODAY=1994-06-21"});
    ASSERT_GT(server_->port(), 0) << server_->firstLine();
    url_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }

  // Unlike the server, this run is given no BITELINE_TODAY, so the tests pass full dates with the
  // year.
  RunResult command(std::vector<std::string> args) {
    return biteline::testing::runProgram(
        ProgramRun{.directory = dir_.path(), .args = std::move(args)});
  }

  TempDirectory dir_{"biteline-browser"};
  std::unique_ptr<ServedProgram> server_;
  std::string url_;
};

TEST_F(PageInBrowser, ScreenshotsOfAPhoneAndADesktopScreen) {
  // The directory is set at build time and lies outside dir_, so the pictures outlive the test.
  fs::create_directories(BITELINE_SCREENSHOT_DIR);
  for (const auto& [width, height] : {std::pair{360, 740}, std::pair{1280, 800}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path shot = fs::path(BITELINE_SCREENSHOT_DIR) / ("page-" + size + ".png");
    // Without this, a picture left by an earlier run could pass for the one the browser should
    // write now.
    fs::remove(shot);
    if (!chromium(dir_ / ("chromium-" + size),
                  {"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                   "--screenshot=" + shot.string(), url_ + "/?place=6/2/5&date=1994-06-21"}))
      GTEST_SKIP() << "Chromium could not start headless here";
    const biteline::testing::Picture picture = biteline::testing::readPicture(shot);
    EXPECT_EQ(picture.width, width) << shot;
    EXPECT_EQ(picture.height, height) << shot;
  }
}

TEST_F(PageInBrowser, ChartIsTheCommandsPictureAndTextsAreTheDaysJson) {
  const auto dom = chromium(dir_ / "chromium", {"--window-size=360,740", "--dump-dom",
                                                url_ + "/?place=6/2/5&date=1994-06-21"});
  if (!dom) GTEST_SKIP() << "Chromium could not start headless here";
  // The picture loaded (its error handler would have put a message in its place).
  EXPECT_EQ(dom->find("<p class=\"error\" id=\"chart-error\">"), std::string::npos);
  EXPECT_NE(dom->find("<img id=\"chart\""), std::string::npos);
  // The address is taken from the page instead of being built here, so the bytes compared below
  // are those of the chart the page really asks for.
  const std::string source = unescaped(first(*dom, "<img id=\"chart\" src=\"", "\""));
  ASSERT_FALSE(source.empty()) << *dom;
  const biteline::testing::HttpReply picture = get(server_->port(), source);
  const RunResult chart =
      command({"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", "-"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  // Compared inside EXPECT_TRUE so that a failure does not print two whole PNG files.
  EXPECT_TRUE(picture.body == chart.out);
  EXPECT_EQ(biteline::testing::readPicture(
                std::vector<std::uint8_t>(picture.body.begin(), picture.body.end()))
                .width,
            640);

  const RunResult day = command({"day", "--place", "6/2/5", "--date", "1994-06-21", "--json"});
  cli::testing::JsonValue json;
  ASSERT_TRUE(cli::testing::parseJson(day.out, &json));
  // The text after id="rating" can still hold the rest of the start tag; content() cuts it off at
  // the last '>'.
  EXPECT_EQ(content(first(*dom, "id=\"rating\"", "</span>")), json["rating"].text);
  const cli::testing::JsonValue& sky = json["days"].items[1];
  // The data-hours attributes carry the values as the JSON has them, so the comparison does not
  // depend on how the page words its times.
  for (const char* event : {"sunrise", "sunset", "moonrise", "moonset"})
    EXPECT_EQ(first(*dom, std::string("id=\"") + event + "\" data-hours=\"", "\""), sky[event].text)
        << event;
  EXPECT_EQ(first(*dom, "id=\"illumination\" data-percent=\"", "\""),
            sky["illuminationPercent"].text);
  // Both sides are folded into "start-peak-end;" strings, so one comparison covers the number, the
  // order and the values of the periods.
  std::string periods, shown;
  for (const auto& period : json["bestPeriods"].items)
    periods += period["start"].text + "-" + period["peak"].text + "-" + period["end"].text + ";";
  const auto starts = between(*dom, "<td class=\"start\">", "<");
  const auto peaks = between(*dom, "<td class=\"peak\">", "<");
  const auto ends = between(*dom, "<td class=\"end\">", "<");
  for (std::size_t i = 0; i < starts.size() && i < peaks.size() && i < ends.size(); ++i)
    shown += starts[i] + "-" + peaks[i] + "-" + ends[i] + ";";
  // Two empty strings would compare equal; this makes sure that there was something to compare.
  EXPECT_FALSE(periods.empty());
  EXPECT_EQ(shown, periods);
  // Each high and low water shown is one of the chart's turns, at its time.
  int turns = 0;
  // A row's text begins inside the attribute's value, so the column is everything up to the first
  // quote.
  for (const std::string& row : between(*dom, "<tr data-column=\"", "</tr>")) {
    ++turns;
    const std::string column = row.substr(0, row.find('"'));
    const std::string kind = first(row, "class=\"kind\">", "<");
    const std::string time = first(row, "class=\"time\">", "<");
    bool same = false;
    // The kinds match when both are high or neither is: the JSON writes "high", the page "High".
    for (const auto& t : json["tideTurns"].items)
      same = same || (t["column"].text == column && t["time"].text == time &&
                      (t["kind"].text == "high") == (kind == "High"));
    EXPECT_TRUE(same) << row;
  }
  // The loop above passes when no row is found, so a minimum is asked for here.
  EXPECT_GE(turns, 3);
}

// Without the browser: the days ahead of a page that crosses into the next year are each that
// day's own, as `day` gives them, and the day before and after link to their dates.
TEST(PageDays, TheDaysAheadAcrossTheYearsEndAreEachTheirDays) {
  ServedProgram server(BITELINE_BINARY);
  ASSERT_GT(server.port(), 0);
  const std::string page = get(server.port(), "/?place=6/4/4&date=1994-12-29").body;
  // In a link the place's slashes are percent-encoded and the ampersand is escaped for HTML.
  EXPECT_NE(page.find("href=\"/?place=6%2F4%2F4&amp;date=1994-12-28\""), std::string::npos);
  EXPECT_NE(page.find("href=\"/?place=6%2F4%2F4&amp;date=1994-12-30\""), std::string::npos);
  std::vector<std::pair<std::string, std::string>> shown;
  // The search starts at the week's table, so rows of earlier tables are not taken. Only rows
  // whose tag is a bare <tr> count.
  for (const std::string& row :
       between(std::string_view(page).substr(page.find("id=\"week\"")), "<tr>", "</tr>"))
    shown.emplace_back(first(row, "date=", "\""),
                       content(first(row, "class=\"rating\"", "</span>")));
  const std::vector<std::string> dates = {"1994-12-29", "1994-12-30", "1994-12-31", "1995-01-01",
                                          "1995-01-02", "1995-01-03", "1995-01-04"};
  // Must end the test on a mismatch, since the loop below indexes `shown` by the positions in
  // `dates`.
  ASSERT_EQ(shown.size(), dates.size()) << page;
  TempDirectory dir("biteline-page-days");
  for (std::size_t i = 0; i < dates.size(); ++i) {
    EXPECT_EQ(shown[i].first, dates[i]);
    const RunResult day = biteline::testing::runProgram(
        ProgramRun{.directory = dir.path(),
                   .args = {"day", "--place", "6/4/4", "--date", dates[i], "--json"}});
    cli::testing::JsonValue json;
    ASSERT_TRUE(cli::testing::parseJson(day.out, &json));
    EXPECT_EQ(shown[i].second, json["rating"].text) << dates[i];
  }
  // At the last day there is no day after.
  const std::string last = get(server.port(), "/?place=6/4/4&date=2099-12-31").body;
  // 2099-12-31 is the end of the range: the page still links to the day before it, but has no
  // element for the day after.
  EXPECT_EQ(last.find("id=\"after\""), std::string::npos);
  EXPECT_NE(last.find("id=\"before\""), std::string::npos);
}

}  // namespace
