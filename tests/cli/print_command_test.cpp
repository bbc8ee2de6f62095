// The print command of the real program, run as a process: its stream is the dump of the very
// chart the chart command draws, to a file or through a port's setting; bad input and failed
// printouts say why in one line and leave nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "print/output_path.h"
#include "print/printer_table.h"
#include "print/screen_dump.h"
#include "tests/png_picture.h"
#include "tests/program_run.h"
#include "tests/program_test.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::namesIn;
using biteline::testing::readFile;
using biteline::testing::RunResult;

class PrintCommand : public biteline::testing::ProgramTest {
 protected:
  PrintCommand() : ProgramTest("biteline-print") {}

  // Boston Harbor on 21 June (or the date given), as the chart command draws it (cursor
  // included), dumped for the printer with that id in memory.
  std::string expectedStream(int printerId, const std::string& date = "1994-06-21") {
    const RunResult r =
        run({"chart", "--place", "6/2/5", "--date", date, "--png", (dir_ / "c.png").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    platform::Framebuffer screen;
    EXPECT_TRUE(
        biteline::testing::framebufferOf(biteline::testing::readPicture(dir_ / "c.png"), &screen));
    print::ByteVectorOutput out;
    print::dumpScreen(*print::findPrinterRecord(printerId), screen, out);
    return {out.bytes.begin(), out.bytes.end()};
  }
};

std::vector<std::string> boston(std::vector<std::string> more) {
  std::vector<std::string> args = {"print", "--place", "6/2/5", "--date", "1994-06-21"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(PrintCommand, StreamIsTheDumpOfTheChartsScreen) {
  struct Case {
    std::vector<std::string> printer;
    int id;
    std::size_t bytes;
  };
  // The number typed after --printer is not the record's id: 46 and "Epson MX-80" both lead to id
  // 52. Names match without regard to case.
  const Case cases[] = {
      {{"--printer", "46"}, 52, 26360},
      {{"--printer", "Epson MX-80"}, 52, 26360},
      {{"--printer", "hp laserjet"}, 65, 144033},
      {{"--printer", "epson lq series 24-pin"}, 51, 194856},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer[1]);
    std::vector<std::string> args = c.printer;
    // Later cases write over the file of the one before. The runs go from small to large, so the
    // exact size also shows that nothing was appended.
    args.insert(args.end(), {"--output", "F0621.DAT"});
    const RunResult r = run(boston(args));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string written = readFile(work_ / "F0621.DAT");
    EXPECT_EQ(written.size(), c.bytes);
    // EXPECT_TRUE on the comparison keeps up to 194856 bytes of printer data out of a failure
    // message.
    EXPECT_TRUE(written == expectedStream(c.id));
    // The printout must be the only name in the directory, so a helper file left beside it would
    // fail here.
    EXPECT_EQ(namesIn(work_), std::set<std::string>{"F0621.DAT"});
  }
}

// A date with its year prints that year's chart; the file name the program would choose keeps
// only month and day.
TEST_F(PrintCommand, AnotherYearPrintsThatYearsChart) {
  const RunResult r = run({"print", "--place", "6/2/5", "--date", "2026-06-21", "--printer", "46",
                           "--output", "F0621.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string written = readFile(work_ / "F0621.DAT");
  EXPECT_TRUE(written == expectedStream(52, "2026-06-21"));
  EXPECT_FALSE(written == expectedStream(52, "1994-06-21")) << "the 1994 chart differs";
}

TEST_F(PrintCommand, HelpShowsTheCommand) {
  const RunResult r = run({"--help"});
  for (const char* text :
       {"biteline print [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--printer",
        "(--port PORT | --output FILE | --pdf FILE | --queue NAME|default)", "--printer N|NAME",
        "--port PORT        LPT1 to LPT3 or COM1 to COM4"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(PrintCommand, PortsGoWhereTheirSettingsSay) {
  const fs::path target = dir_ / "serial.prn";
  // The port is typed in lower case, yet its setting is looked up under the upper-case name.
  const RunResult r = run(boston({"--printer", "HP LaserJet", "--port", "com3"}),
                          {{"BITELINE_COM3", target.string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(readFile(target) == expectedStream(65));
  // A file named like a port is a file.
  const RunResult file = run(boston({"--printer", "0", "--output", "LPT1"}));
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(fs::is_regular_file(work_ / "LPT1"));
}

TEST_F(PrintCommand, BadInputAndFailedPrintoutsSayWhyAndLeaveNothing) {
  std::ofstream(work_ / "F0621.DAT") << "earlier";
  const std::set<std::string> before = namesIn(work_);
  struct Bad {
    std::vector<std::string> args;
    Environment set;
    std::string message;
  };
  const Bad cases[] = {
      {boston({"--output", "x.prn"}), {}, "give the printer with --printer N|NAME"},
      {boston({"--printer", "46"}),
       {},
       "give the printout's way with --port, --output, --pdf or --queue"},
      {boston({"--printer", "46", "--port", "LPT1", "--output", "x"}),
       {},
       "give one of --port, --output, --pdf and --queue"},
      {boston({"--printer", "124", "--output", "x"}), {}, "there is no printer 124"},
      {boston({"--printer", "Epson", "--output", "x"}), {}, "unknown printer 'Epson'"},
      {boston({"--printer", "46", "--port", "PRN"}), {}, "unknown port 'PRN'"},
      {boston({"--printer", "46", "--port", "LPT4"}), {}, "unknown port 'LPT4'"},
      {boston({"--printer", "46", "--output", ""}), {}, "give the file with --output FILE"},
      {boston({"--printer", "46", "--mode", "herc", "--output", "x"}), {}, "unknown graphics"},
      {{"print", "--place", "6/2/5", "--date", "1994-02-29", "--printer", "46", "--output", "x"},
       {},
       "does not exist in 1994"},
      {boston({"--printer", "46", "--port", "LPT3"}),
       {},
       "LPT3: Printer is off or not connected to designated port."},
      {boston({"--printer", "46", "--output", "missing/x.prn"}),
       {},
       "printing failed: cannot create missing/x.prn: No such file or directory"},
      {boston({"--printer", "46", "--output", "missing/\x1b[31m\n.prn"}),
       {},
       "printing failed: cannot create missing/\\x1b[31m\\n.prn: No such file or directory"},
      {boston({"--printer", "46", "--port", "LPT2"}),
       {{"BITELINE_LPT2", "lp:two words"}},
       "printing failed: BITELINE_LPT2 names no valid print queue"},
      {boston({"--printer", "46", "--port", "COM1"}),
       {{"BITELINE_COM1", "/dev/no-such-printer"}},
       "printing failed: cannot open /dev/no-such-printer: No such file or directory"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult r = run(c.args, c.set);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.err.rfind("biteline: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(namesIn(work_), before);
    EXPECT_EQ(readFile(work_ / "F0621.DAT"), "earlier");
  }
}

// A printout nobody read to the end is no printout, also when it fits in the pipe's buffer (the
// Epson MX-80's 26 KiB do): an lp that ends without reading, or a reader of a named pipe that
// goes after 100 bytes.
TEST_F(PrintCommand, PrintoutNotReadToTheEndFails) {
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  const char* path = std::getenv("PATH");
  const Environment onPath = {{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                              {"BITELINE_LPT1", "lp:office"}};
  // Each is still there while the printout is written into its pipe.
  for (const char* lp :
       {"sleep 0.3; exit 0", "dd bs=100 count=1 of=/dev/null 2> /dev/null; sleep 0.3; exit 0"}) {
    SCOPED_TRACE(lp);
    std::ofstream(bin / "lp") << "#!/bin/sh\n" << lp << "\n";
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const RunResult r = run(boston({"--printer", "46", "--port", "LPT1"}), onPath);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("biteline: printing failed: the printout was not read to the end: ", 0),
              0u)
        << r.err;
  }
  // A queue that takes everything prints.
  std::ofstream(bin / "lp") << "#!/bin/sh\ncat > \"$(dirname \"$0\")/job\"\n";
  const RunResult printed = run(boston({"--printer", "46", "--port", "LPT1"}), onPath);
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(readFile(bin / "job") == expectedStream(52));

  const fs::path fifo = dir_ / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Not inherited by the program, which would otherwise read its own printout's pipe.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::thread hundredBytes([reader] {
    char buffer[100];
    std::size_t have = 0;
    while (have < sizeof buffer) {
      pollfd entry{reader, POLLIN, 0};
      poll(&entry, 1, 100);
      const long n = read(reader, buffer + have, sizeof buffer - have);
      if (n > 0) have += static_cast<std::size_t>(n);
    }
    close(reader);
  });
  const RunResult r =
      run(boston({"--printer", "46", "--port", "COM2"}), {{"BITELINE_COM2", fifo.string()}});
  hundredBytes.join();
  EXPECT_EQ(r.status, 2);
  // Gone after the last write, or (rarely) before it.
  EXPECT_TRUE(r.err.rfind("biteline: printing failed: the printout was not read to the end: ", 0) ==
                  0 ||
              r.err == "biteline: printing failed: write failed: Broken pipe\n")
      << r.err;
}

}  // namespace
