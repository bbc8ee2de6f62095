// `biteline serve` as a user starts it, on a free loopback port: its endpoints give the command
// line's bytes, bad requests get their status and a line naming what was wrong, hostile clients
// leave it serving others, and a signal ends it cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/program_run.h"
#include "tests/served_program.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::exchangeRequest;
using biteline::testing::get;
using biteline::testing::HttpReply;
using biteline::testing::ProgramRun;
using biteline::testing::RunResult;
using biteline::testing::ServedProgram;
using biteline::testing::TempDirectory;

// The date has no year and the place is given by its indices; the same request on the command line
// is `day --place 6/4/4 --date 06-21 --json`.
constexpr const char* kDayJson = "/day.json?place=6/4/4&date=06-21";

// Starts a new server for each test, with a profile and a today of its own, and runs the command
// line beside it to get the expected bytes. Requests that name no place match the command only
// when both read the same profile.
class Serve : public ::testing::Test {
 protected:
  // The profile of Profile tests: own places Home Pond and Far Lake, Far Lake chosen.
  void SetUp() override {
    // The profile is written before the server starts, so it is there whenever the server reads
    // it. In its first line the last of the three letters counts from A, so B chooses the second
    // own place.
    fs::create_directories(dir_ / "config" / "biteline");
    std::ofstream(dir_ / "config" / "biteline" / "userpro.fil", std::ios::binary)
        << "A O B  12 COM2        LAT    LON  TimeZone \r\n"
        << "........NAME........ ##,## ###,## ##\r\n"
        << "Home Pond            42,15  71,10  5\r\n"
        << "  Far Lake           42,40  73,05  6\r\n";
    server_ = std::make_unique<ServedProgram>(
        BITELINE_BINARY, std::vector<std::string>{"XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                                  "BITELINE_TODAY=1994-06-21"});
    // A fatal failure here keeps the test body from running against a server that did not come up;
    // its first line of output is shown as the reason.
    ASSERT_GT(server_->port(), 0) << server_->firstLine();
  }

  // Has the same BITELINE_TODAY as the server, so dates counted from today, such as +3, mean the
  // same day on both sides.
  RunResult command(std::vector<std::string> args) {
    return biteline::testing::runProgram(ProgramRun{.directory = dir_.path(),
                                                    .args = std::move(args),
                                                    .set = {{"BITELINE_TODAY", "1994-06-21"}}});
  }

  // Declared before server_ and so destroyed after it: the directory with the profile stays until
  // the server is gone.
  TempDirectory dir_{"biteline-serve"};
  std::unique_ptr<ServedProgram> server_;
};

TEST_F(Serve, SaysWhereItServesOnThisComputerOnly) {
  EXPECT_NE(server_->firstLine().find("serving http://127.0.0.1:"), std::string::npos);
  EXPECT_NE(server_->firstLine().find("this computer only"), std::string::npos);
}

TEST_F(Serve, EndpointsGiveTheCommandsBytes) {
  // One request said twice, as a URL and as command line arguments, with the content type the URL
  // must answer with.
  struct Case {
    std::string target;
    std::vector<std::string> args;
    std::string type;
  };
  // The targets also vary the encoding: %2F and a plain slash both separate a place's indices, and
  // a plus sign stands for a space, as in Gurnet+Point. That is why the date +3 must be sent as
  // %2B3.
  const std::vector<Case> cases = {
      {kDayJson, {"day", "--place", "6/4/4", "--date", "06-21", "--json"}, "application/json"},
      {"/day.json?at=42.35,-71.07,5&date=2027-03-05",
       {"day", "--at", "42.35,-71.07,5", "--date", "2027-03-05", "--json"},
       "application/json"},
      {"/month.json?place=Amherst&date=1994-07",
       {"month", "--place", "Amherst", "--date", "1994-07", "--json"},
       "application/json"},
      {"/month.csv?place=6%2F4%2F4&date=02",
       {"month", "--place", "6/4/4", "--date", "02", "--csv"},
       "text/csv"},
      {"/chart.png?place=Gurnet+Point&date=2027-06-21",
       {"chart", "--place", "Gurnet Point", "--date", "2027-06-21", "--png", "-"},
       "image/png"},
      {"/days.json?place=6/4/4&date=2027-12-30&days=5",
       {"days", "--place", "6/4/4", "--date", "2027-12-30", "--days", "5", "--json"},
       "application/json"},
      {"/best.json?place=6/4/4&date=2027-06-01&days=10&top=3",
       {"best", "--place", "6/4/4", "--date", "2027-06-01", "--days", "10", "--top", "3", "--json"},
       "application/json"},
      {"/best.json?place=Amherst&date=2027-04-01&days=30&species=trout",
       {"best", "--place", "Amherst", "--date", "2027-04-01", "--days", "30", "--species", "trout",
        "--json"},
       "application/json"},
      {"/day.json?place=6/2/5&date=2027-06-21&tides=noaa",
       {"day", "--place", "6/2/5", "--date", "2027-06-21", "--tides", "noaa", "--json"},
       "application/json"},
      {"/chart.png?place=Chatham+(inside)&date=2027-06-21&tides=noaa",
       {"chart", "--place", "Chatham (inside)", "--date", "2027-06-21", "--tides", "noaa", "--png",
        "-"},
       "image/png"},
      {"/month.ics?place=Amherst&date=1994-07",
       {"month", "--place", "Amherst", "--date", "1994-07", "--ics"},
       "text/calendar"},
      // The profile's place and the words that count from today, as the command line reads them.
      {"/day.json?date=%2B3", {"day", "--date", "+3", "--json"}, "application/json"},
      {"/month.csv?date=07&year=2030",
       {"month", "--date", "07", "--year", "2030", "--csv"},
       "text/csv"},
      {"/chart.png?place=Amherst&date=12-31",
       {"chart", "--place", "Amherst", "--date", "12-31", "--png", "-"},
       "image/png"},
  };
  for (const Case& c : cases) {
    const RunResult expected = command(c.args);
    // Without this, a command that failed would leave empty or partial output as the bytes to
    // compare with.
    ASSERT_EQ(expected.status, 0) << expected.err;
    // The second answer comes from the cache.
    for (int round = 0; round < 2; ++round) {
      const HttpReply reply = get(server_->port(), c.target);
      ASSERT_EQ(reply.status, 200) << c.target << "\n" << reply.body;
      // Only the start of the value is compared, so a charset may follow the type.
      EXPECT_NE(reply.head.find("Content-Type: " + c.type), std::string::npos) << reply.head;
      // A plain comparison, because some of the bodies are PNG pictures that a failed EXPECT_EQ
      // would print.
      EXPECT_TRUE(reply.body == expected.out) << c.target << " round " << round;
    }
    // HEAD must announce the length that GET would send and yet send no body.
    const HttpReply head = get(server_->port(), c.target, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    EXPECT_NE(head.head.find("Content-Length: " + std::to_string(expected.out.size())),
              std::string::npos);
  }
}

// The page's tide switch: the station model chosen on the page reaches its chart, its tides and
// its links, and the switch shows the choice.
TEST_F(Serve, ThePagesTideSwitchCarriesTheStationModel) {
  // Without a tides parameter the page selects classic, and none of its links mentions noaa.
  const HttpReply classic = get(server_->port(), "/?place=6/2/5&date=2027-06-21");
  ASSERT_EQ(classic.status, 200);
  EXPECT_NE(classic.body.find("<option value=\"classic\" selected>"), std::string::npos);
  EXPECT_EQ(classic.body.find("tides=noaa"), std::string::npos);
  const HttpReply noaa = get(server_->port(), "/?place=6/2/5&date=2027-06-21&tides=noaa");
  ASSERT_EQ(noaa.status, 200);
  EXPECT_NE(noaa.body.find("<option value=\"noaa\" selected>"), std::string::npos);
  // The chart's address in the page's HTML: the slashes are percent-encoded and each ampersand is
  // written as an entity.
  EXPECT_NE(noaa.body.find("/chart.png?place=6%2F2%2F5&amp;date=2027-06-21&amp;tides=noaa"),
            std::string::npos)
      << noaa.body.substr(0, 3000);
  // The link to the next day carries the choice along, so moving through the days does not fall
  // back to classic.
  EXPECT_NE(noaa.body.find("date=2027-06-22&amp;tides=noaa"), std::string::npos);
  EXPECT_NE(noaa.body, classic.body);
}

TEST_F(Serve, DaysOfSeveralYearsAtOnceAreEachTheirYears) {
  // The prediction year is one for the program: requests of different years must not mix.
  const std::vector<std::string> dates = {"1994-06-21", "2027-06-21", "1950-01-31"};
  // Worked out before the threads start, each by a process of its own, so that no other year can
  // have touched these answers.
  std::vector<std::string> expected;
  for (const std::string& date : dates)
    expected.push_back(command({"day", "--place", "Amherst", "--date", date, "--json"}).out);
  std::vector<std::thread> clients;
  // Twelve clients, four for each date. Each thread counts only in its own element, so no lock is
  // needed.
  std::vector<int> wrong(dates.size() * 4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t)
    clients.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        // Clients start on different dates and step through them all: client 4 asks for dates 1,
        // 2, 0, 1, 2. Requests for different years thus overlap.
        const std::size_t d = (t + static_cast<std::size_t>(i)) % dates.size();
        // A month first, so that the days are not all from the cache.
        get(server_->port(), "/month.csv?place=Amherst&date=" + dates[d].substr(0, 7));
        // Mismatches are counted here and checked in the main thread once the clients are done.
        if (get(server_->port(), "/day.json?place=Amherst&date=" + dates[d]).body != expected[d])
          ++wrong[t];
      }
    });
  // Every thread must be joined before `wrong` is read, and before the vectors that the threads
  // refer to go out of scope.
  for (std::thread& client : clients) client.join();
  for (const int w : wrong) EXPECT_EQ(w, 0);
}

TEST_F(Serve, BadRequestsGetTheirStatusAndOneLineNamingWhatWasWrong) {
  struct Case {
    std::string request;  // a target, or a whole request line's method and target
    int status;
    std::string line;  // what the answer's one line starts with
  };
  // Several cases sit just outside a limit: 1900-12-31 and 2100-01-01 for dates, 63 for days, 201
  // bytes for a place. The three kinds of bad UTF-8 are a sequence cut short (%E2%82), an overlong
  // slash (%C0%AF) and a surrogate (%ED%A0%80). The escaped dots and the escaped zero byte after a
  // path must give the same 404 as any unknown path.
  const std::vector<Case> cases = {
      {"/day.json?place=Nowhere", 400, "place: unknown place 'Nowhere'"},
      {"/day.json?place=6/4/4&date=02-30", 400, "date: "},
      {"/day.json?date=2100-01-01", 400, "date: "},
      {"/day.json?date=1900-12-31", 400, "date: "},
      {"/month.csv?date=13", 400, "date: "},
      {"/chart.png?at=0,0", 400, "at: "},
      {"/day.json?place=6/4/4&at=42.35,-71.07", 400, "place, at: "},
      {"/day.json?days=3", 400, "days: no such parameter here"},
      {"/days.json?days=63", 400, "days: "},
      {"/best.json?top=0", 400, "top: "},
      {"/best.json?place=Amherst&species=whale", 400, "species: 'whale' names none"},
      {"/days.json?top=3", 400, "top: no such parameter here"},
      {"/day.json?year=1800", 400, "year: "},
      {"/day.json?tides=tidal", 400, "tides: unknown tide model 'tidal'; choose classic or noaa"},
      {"/day.json?place=%ZZ", 400, "place: bad percent-encoding"},
      {"/day.json?place=Bost%4", 400, "place: bad percent-encoding"},
      {"/day.json?place=%E2%82", 400, "place: not valid UTF-8"},
      {"/day.json?place=%C0%AF", 400, "place: not valid UTF-8"},
      {"/day.json?place=%ED%A0%80", 400, "place: not valid UTF-8"},
      {"/day.json?place=a%00b", 400, "place: a control character"},
      {"/day.json?place=6/4/4&place=6/4/4", 400, "place: given twice"},
      {"/day.json?place=" + std::string(201, 'a'), 400, "place: longer than 200 bytes"},
      {"/day.json?%FF=1", 400, "a parameter's name"},
      {"/nowhere", 404, "not found"},
      {"/day.json/", 404, "not found"},
      {"/../../etc/passwd", 404, "not found"},
      {"/%2e%2e/%2e%2e/etc/passwd", 404, "not found"},
      {"/day.json%00", 404, "not found"},
  };
  for (const Case& c : cases) {
    const HttpReply reply = get(server_->port(), c.request);
    EXPECT_EQ(reply.status, c.status) << c.request << "\n" << reply.body;
    // rfind with position 0 looks only at the start, so this asks that the body begins with the
    // line.
    EXPECT_EQ(reply.body.rfind(c.line, 0), 0U) << c.request << "\n" << reply.body;
    // Exactly one line end: the message may quote what was sent, but must not spread over several
    // lines.
    EXPECT_EQ(std::count(reply.body.begin(), reply.body.end(), '\n'), 1) << reply.body;
  }
  // HTTP asks that a 405 name the methods that are allowed, hence the look at the Allow header.
  for (const std::string method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
    const HttpReply reply = get(server_->port(), kDayJson, method);
    EXPECT_EQ(reply.status, 405) << method;
    EXPECT_NE(reply.head.find("Allow: GET, HEAD"), std::string::npos) << reply.head;
  }
  // The page shows its errors in place, as a page.
  for (const std::string target : {"/?days=0", "/?days=63", "/?date=1994-13-01", "/?x=1"}) {
    const HttpReply reply = get(server_->port(), target);
    EXPECT_EQ(reply.status, 400) << target;
    EXPECT_NE(reply.body.find("<p class=\"error\" id=\"error\" role=\"alert\">"), std::string::npos)
        << target;
    // The closing tag shows that the error stands in a complete page, not in one broken off at the
    // fault.
    EXPECT_NE(reply.body.find("</html>"), std::string::npos) << target;
  }
}

TEST_F(Serve, HostileClientsLeaveItServingOthers) {
  const int port = server_->port();
  // These connections stay open until the end of the test, so everything in between is answered
  // while twenty requests are unfinished.
  std::vector<int> slow;
  // Slow clients: a request line and headers never finished.
  for (int i = 0; i < 20; ++i) {
    const int fd = biteline::testing::connectTo(port);
    ASSERT_GE(fd, 0);
    // The last header has no line end and no blank line follows, so the server cannot take the
    // request as complete.
    biteline::testing::sendAll(fd, "GET /day.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    slow.push_back(fd);
  }
  // Half-closed: the request sent, then the sending side shut; the answer still comes.
  {
    const int fd = biteline::testing::connectTo(port);
    biteline::testing::sendAll(
        fd, std::string("GET ") + kDayJson + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Shutting only the sending side tells the server that no more will come, while the reply can
    // still be read from the same socket.
    shutdown(fd, SHUT_WR);
    const HttpReply reply = biteline::testing::parseReply(biteline::testing::receiveAll(fd, 15));
    close(fd);
    EXPECT_EQ(reply.status, 200);
  }
  // Overlong URLs and headers, a bad request line, bytes that are no HTTP, and a connection
  // closed in the middle of a request.
  const std::vector<std::string> hostile = {
      "GET /day.json?place=" + std::string(100000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(100000, 'b') + "\r\n\r\n",
      "GET / HTTP/1.1\r\nHost: x\r\n" +
          [] {
            // Many short headers instead of one long one: 5000 lines from "X-0: 1" to "X-4999: 1",
            // 53,890 bytes with their line ends.
            std::string many;
            for (int i = 0; i < 5000; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
            return many;
          }() +
          "\r\n",
      "GET\r\n\r\n",
      std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
      "GET / HTTP/9.9\r\nHost: x\r\n\r\n",
      "GET /\xff\xfe HTTP/1.1\r\nHost: x\r\n\r\n",
  };
  for (const std::string& request : hostile) {
    // Each request has its own connection, so a refusal that closes one does not affect the next.
    const HttpReply reply = exchangeRequest(port, request);
    // Refused with a 4xx/5xx status or the connection closed, never a 200.
    EXPECT_TRUE(reply.status == 0 || reply.status >= 400) << reply.status;
  }
  {
    // The request line breaks off inside the protocol's name, and the client is gone before any
    // answer.
    const int fd = biteline::testing::connectTo(port);
    biteline::testing::sendAll(fd, "GET /month.json?place=Amherst&date=03 HT");
    close(fd);
  }
  // Others are served all the while.
  const HttpReply reply = get(port, kDayJson);
  EXPECT_EQ(reply.status, 200);
  // Not only a 200: the body must still be byte for byte what the command prints, after all the
  // requests above.
  EXPECT_EQ(reply.body, command({"day", "--place", "6/4/4", "--date", "06-21", "--json"}).out);
  for (const int fd : slow) close(fd);
}

TEST_F(Serve, OwnPlacesOfTheProfileAreOnThePageAndItIsNeverWritten) {
  const fs::path profile = dir_ / "config" / "biteline" / "userpro.fil";
  // Taken before the first request, to be compared once the server has ended.
  const std::string before = biteline::testing::readFile(profile);
  // The profile's place (Far Lake) is the page's place by default, and the own places are
  // offered and found by name.
  const HttpReply home = get(server_->port(), "/");
  ASSERT_EQ(home.status, 200);
  EXPECT_NE(home.body.find("<h2 id=\"place\">Far Lake</h2>"), std::string::npos);
  EXPECT_NE(home.body.find(">Home Pond</a>"), std::string::npos);
  // The name is given in lower case with a plus for the space, and still finds Home Pond.
  const HttpReply named = get(server_->port(), "/?place=home+pond&date=1994-06-21");
  EXPECT_NE(named.body.find("<h2 id=\"place\">Home Pond</h2>"), std::string::npos);
  // An own place reaches the chart by its position, not by its indices. The profile's 42,15 is 42
  // + 15/60 = 42.2500 and its 71,10 is 71 + 10/60 = 71.1667, negative because it lies west; the 5
  // is the time zone, and %2C is the comma.
  EXPECT_NE(named.body.find("/chart.png?at=42.2500%2C-71.1667%2C5&amp;date=1994-06-21"),
            std::string::npos);
  // A search: sound-alikes and names containing the text.
  const HttpReply search = get(server_->port(), "/?place=gurnet");
  EXPECT_EQ(search.status, 200);
  EXPECT_NE(search.body.find("Gurnet Point, Cohasset Harbor"), std::string::npos);
  // The server is stopped before the file is read again, so a write on the way out would be
  // noticed too.
  EXPECT_EQ(server_->stop(), 0);
  EXPECT_EQ(biteline::testing::readFile(profile), before);
  // No other name may appear either, such as a temporary file left beside the profile.
  EXPECT_EQ(biteline::testing::namesIn(dir_ / "config" / "biteline"),
            std::set<std::string>{"userpro.fil"});
}

TEST_F(Serve, SigintAndSigtermEndItCleanly) {
  // Lets the server answer once, so the signal reaches one that has already been at work.
  EXPECT_EQ(get(server_->port(), kDayJson).status, 200);
  const int status = server_->stop(SIGINT);
  // stop() gives the status as waitpid does. WIFEXITED tells an exit of the program's own from a
  // death by the signal, which would not count as clean.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // SIGTERM needs a second server, as the fixture's has ended by now.
  ServedProgram other(BITELINE_BINARY);
  ASSERT_GT(other.port(), 0);
  EXPECT_EQ(get(other.port(), "/day.json?place=6/4/4&date=06-21").status, 200);
  const int termStatus = other.stop(SIGTERM);
  EXPECT_TRUE(WIFEXITED(termStatus) && WEXITSTATUS(termStatus) == 0) << termStatus;
}

TEST_F(Serve, ListenAddressesAreCheckedAndANetworkOneIsSaid) {
  // In turn: no address at all, no port, a port above 65535, a negative port, a host name instead
  // of an address, and a port with a letter after it.
  for (const std::string listen : {"nonsense", "127.0.0.1", "127.0.0.1:99999", "127.0.0.1:-1",
                                   "localhost:8094", "127.0.0.1:80x"}) {
    const RunResult r = command({"serve", "--listen", listen});
    EXPECT_EQ(r.status, 2) << listen;
    EXPECT_NE(r.err.find("--listen takes ADDR:PORT"), std::string::npos) << r.err;
  }
  // The address is well formed this time, but the fixture's server holds the port, so the failure
  // comes from listening and not from reading the argument.
  const RunResult taken =
      command({"serve", "--listen", "127.0.0.1:" + std::to_string(server_->port())});
  EXPECT_EQ(taken.status, 2);
  EXPECT_NE(taken.err.find("cannot listen on 127.0.0.1:"), std::string::npos) << taken.err;
  ServedProgram open(BITELINE_BINARY, {}, "0.0.0.0:0");
  EXPECT_NE(open.firstLine().find("to the network, without authentication"), std::string::npos)
      << open.firstLine();
  // The notice about the network must share the one line that the program prints first.
  EXPECT_EQ(std::count(open.firstLine().begin(), open.firstLine().end(), '\n'), 1);
}

TEST_F(Serve, OtherCommandsDoNotLoadTheHttpLibrary) {
  // LD_DEBUG=libs makes the dynamic loader of glibc report on stderr the libraries it looks for
  // and initialises.
  const RunResult version = biteline::testing::runProgram(
      ProgramRun{.directory = dir_.path(), .args = {"--version"}, .set = {{"LD_DEBUG", "libs"}}});
  EXPECT_EQ(version.status, 0);
  // Checked before the next expectation, which would also hold if the loader had reported nothing.
  EXPECT_NE(version.err.find("calling init"), std::string::npos) << "LD_DEBUG had no effect";
  EXPECT_EQ(version.err.find("microhttpd"), std::string::npos);
}

}  // namespace
