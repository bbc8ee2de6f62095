// The chart as a PDF page, from the real program: chart --pdf and print --pdf give one landscape
// page whose rendering at 80 pixels to the inch is the chart picture pixel for pixel, centred,
// sharp at twice the scale, with the title and creator; print --queue hands it to a real CUPS of
// the test's own (tests/cups_fixture.h) as an ordinary job that the IPP Everywhere printer
// receives as that page, and the raw queue gets the printer model's bytes unchanged, from the
// print command and from P on the chart. Failures say why, with status 2, and leave nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cups_fixture.h"
#include "tests/png_picture.h"
#include "tests/program_run.h"
#include "tests/program_test.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::Picture;
using biteline::testing::readFile;
using biteline::testing::readPicture;
using biteline::testing::RunResult;
using biteline::testing::runTool;

constexpr int kDpi = 80;  // the page's pixels to the inch
// pdftoppm smooths every image it draws at less than four times its size, whatever the PDF asks,
// and keeps the pixels sharp from there on: its renderings are at four times the page's scale.
// pdftocairo keeps them sharp at the page's own scale, also on a page turned a quarter.
constexpr int kScale = 4;

// `command` of Gurnet Point on 21 June with more options.
std::vector<std::string> gurnet(const std::string& command, std::vector<std::string> more) {
  std::vector<std::string> words = {command, "--place", "6/4/4", "--date", "1994-06-21"};
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// The page rendered by poppler's pdftoppm (or pdftocairo) at `dpi`; empty when it cannot be.
Picture render(const fs::path& pdf, int dpi, const fs::path& stem,
               const std::string& renderer = "pdftoppm") {
  const auto run = runTool({renderer, "-r", std::to_string(dpi), "-png", "-singlefile", "-f", "1",
                            "-l", "1", pdf.string(), stem.string()});
  if (run.status != 0) return {};
  return readPicture(stem.string() + ".png");
}

// pdfinfo's value of a field ("Pages", "Title", "Page size").
std::string pdfInfo(const fs::path& pdf, const std::string& field) {
  const std::string text = "\n" + runTool({"pdfinfo", pdf.string()}).output;
  const std::size_t at = text.find("\n" + field + ":");
  if (at == std::string::npos) return "";
  const std::size_t begin = text.find_first_not_of(' ', at + field.size() + 2);
  return text.substr(begin, text.find('\n', begin) - begin);
}

// `picture` turned a quarter clockwise (turns = 1) or anticlockwise (turns = 3), or as it is.
Picture turned(const Picture& picture, int turns) {
  if (turns % 2 == 0) return picture;
  Picture out{picture.height, picture.width, std::vector<std::uint32_t>(picture.rgb.size())};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int nx = turns == 1 ? picture.height - 1 - y : y;
      const int ny = turns == 1 ? x : picture.width - 1 - x;
      out.rgb[static_cast<std::size_t>(ny) * out.width + nx] =
          picture.rgb[static_cast<std::size_t>(y) * picture.width + x];
    }
  return out;
}

// Whether `page` holds `picture` with its top left corner at (left, top), each pixel a square of
// `scale` x `scale` page pixels of its colour; and all of the page around it white, but for the
// one row and column past its right and bottom edges, which poppler may draw the image into.
struct Placed {
  bool picture = false;
  bool evenBlocks = false;
  bool whiteAround = false;
};
Placed placedPicture(const Picture& page, const Picture& picture, int left, int top, int scale) {
  const auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= page.width || y >= page.height
               ? 0xFF000000u
               : page.rgb[static_cast<std::size_t>(y) * page.width + x];
  };
  Placed placed;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (at(left + x * scale + scale / 2, top + y * scale + scale / 2) !=
          picture.rgb[static_cast<std::size_t>(y) * picture.width + x])
        return placed;
  placed.picture = true;
  placed.evenBlocks = placed.whiteAround = true;
  const int right = left + picture.width * scale, bottom = top + picture.height * scale;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const bool inside = x >= left && y >= top && x < right && y < bottom;
      if (inside) {
        const std::uint32_t colour =
            picture.rgb[static_cast<std::size_t>((y - top) / scale) * picture.width +
                        (x - left) / scale];
        if (at(x, y) != colour) placed.evenBlocks = false;
      } else if (x != right && y != bottom && at(x, y) != 0xFFFFFF) {
        placed.whiteAround = false;
      }
    }
  return placed;
}

// The box of the pixels that are not white: left, top, width, height.
std::array<int, 4> inkBox(const Picture& page) {
  int left = page.width, top = page.height, right = -1, bottom = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.rgb[static_cast<std::size_t>(y) * page.width + x] != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

class PdfPage : public biteline::testing::ProgramTest {
 protected:
  PdfPage() : ProgramTest("biteline-pdf") {}

  // The chart picture as the chart command writes it.
  Picture chartPicture(const std::string& mode = "vga") {
    const RunResult r =
        run(gurnet("chart", {"--mode", mode, "--png", (dir_ / "chart.png").string()}));
    EXPECT_EQ(r.status, 0) << r.err;
    return readPicture(dir_ / "chart.png");
  }

  // The interactive program on the headless display with `keys`, the profile and the settings
  // file beside it in the test's directory, on 21 June.
  RunResult interactive(const std::string& keys, Environment set = {}) {
    std::ofstream(dir_ / "script.txt") << keys << "\n";
    set.insert(set.end(), {{"BITELINE_DISPLAY", "headless"},
                           {"BITELINE_SCRIPT", (dir_ / "script.txt").string()},
                           {"BITELINE_TODAY", "06-21"},
                           {"BITELINE_PROFILE", (dir_ / "userpro.fil").string()}});
    return run({}, set);
  }
  // The printer status line of a text dump.
  std::string printerLine(const std::string& dump) {
    std::istringstream lines(readFile(work_ / (dump + ".txt")));
    std::string line;
    while (std::getline(lines, line))
      if (line.find("Printer output styled for") != std::string::npos) return line;
    return "";
  }
};

// The port menu's entries after the printer models' ports, reached with Down from LPT1.
constexpr const char* kToSystemPrinter = "Down Down Down Down Down Down Down Down";
constexpr const char* kToPdfFile = "Down Down Down Down Down Down Down Down Down";

TEST_F(PdfPage, ChartPdfIsOneCentredLandscapePageOfThePicturesPixels) {
  struct Case {
    std::string paper, mode;
    int left, top;     // where the picture lies, in its own pixels (80 to the inch)
    std::string size;  // pdfinfo's
  };
  const std::vector<Case> cases = {
      {"letter", "vga", 120, 100, "792 x 612 pts (letter)"},
      {"a4", "vga", 147, 90, "841.89 x 595.276 pts (A4)"},
      {"letter", "cga", 120, 100, "792 x 612 pts (letter)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper + " " + c.mode);
    const Picture picture = chartPicture(c.mode);
    ASSERT_EQ(picture.width, 640);
    const fs::path pdf = dir_ / "chart.pdf";
    const RunResult r =
        run(gurnet("chart", {"--mode", c.mode, "--pdf", pdf.string(), "--paper", c.paper}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(pdfInfo(pdf, "Page size"), c.size);
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Chart of Gurnet Point Predictions { 1994 }");
    EXPECT_EQ(pdfInfo(pdf, "Creator"), "Biteline Prediction");

    // Each pixel of the picture is a sharp square of its colour, at whole pixels of the middle.
    const Picture page = render(pdf, kScale * kDpi, dir_ / "page");
    ASSERT_FALSE(page.empty());
    const Placed placed = placedPicture(page, picture, kScale * c.left, kScale * c.top, kScale);
    EXPECT_TRUE(placed.picture);
    EXPECT_TRUE(placed.evenBlocks);
    EXPECT_TRUE(placed.whiteAround);
    const Picture own = render(pdf, kDpi, dir_ / "own", "pdftocairo");
    const Placed exact = placedPicture(own, picture, c.left, c.top, 1);
    EXPECT_TRUE(exact.picture && exact.whiteAround);
  }
}

TEST_F(PdfPage, PrintPdfWritesTheSamePageToAFileOrTheStandardOutput) {
  const RunResult toFile =
      run(gurnet("chart", {"--pdf", (dir_ / "a.pdf").string(), "--paper", "letter"}));
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  const RunResult printed =
      run({"print", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", "-", "--paper", "letter"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  ASSERT_TRUE(printed.out.starts_with("%PDF-"));
  std::ofstream(dir_ / "b.pdf", std::ios::binary) << printed.out;
  EXPECT_EQ(pdfInfo(dir_ / "b.pdf", "Pages"), "1");
  const Picture a = render(dir_ / "a.pdf", kDpi, dir_ / "a");
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == render(dir_ / "b.pdf", kDpi, dir_ / "b"));
}

TEST_F(PdfPage, PaperComesFromPaperconfOrTheLocale) {
  // PAPERSIZE is libpaper's own setting, which paperconf reports.
  struct Case {
    Environment set;
    std::string size;
  };
  const std::vector<Case> cases = {
      {{{"PAPERSIZE", "a4"}}, "841.89 x 595.276 pts (A4)"},
      {{{"PAPERSIZE", "letter"}}, "792 x 612 pts (letter)"},
  };
  for (const Case& c : cases) {
    const RunResult r = run(gurnet("chart", {"--pdf", (dir_ / "p.pdf").string()}), c.set);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pdfInfo(dir_ / "p.pdf", "Page size"), c.size);
  }
}

TEST_F(PdfPage, BadRequestsSayWhyAndLeaveNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string pdf = (dir_ / "x.pdf").string();
  const std::vector<Case> cases = {
      {{"chart", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", pdf, "--paper", "legal"},
       "unknown paper 'legal'; choose letter or a4"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", pdf, "--copies", "2"},
       "--copies is for --queue"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--queue", "q", "--copies", "0"},
       "--copies takes 1 to 99, not '0'"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", pdf, "--printer", "46"},
       "--printer is for --port and --output; a PDF page needs no printer model"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", pdf, "--queue", "q"},
       "give one of --port, --output, --pdf and --queue"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--queue", "two words"},
       "'two words' is no CUPS queue name (letters, digits, '-', '_' and '.')"},
      {{"print", "--place", "6/4/4", "--date", "1994-06-21", "--pdf", (dir_ / "no/x.pdf").string()},
       "printing failed: cannot write " + (dir_ / "no/x.pdf").string() +
           ": No such file or directory"},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(pdf));
  }
}

TEST_F(PdfPage, PortMenusPdfFileIsKeptAndPWritesThePage) {
  // F, the first model, then "PDF file": the status line says so, P writes F0621.PDF.
  const RunResult chosen = interactive("\"F\" Enter " + std::string(kToPdfFile) +
                                       " Enter dump status \"C\" \"P\" Esc Esc");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_NE(printerLine("status").find("Printer output styled for PDF page \u00bb F0621.PDF"),
            std::string::npos)
      << printerLine("status");
  EXPECT_NE(readFile(dir_ / "settings").find("pdf-file"), std::string::npos);
  // The profile keeps the model and the port file's name, as ever.
  EXPECT_TRUE(readFile(dir_ / "userpro.fil").starts_with("A A A   0 F0621.DAT"))
      << readFile(dir_ / "userpro.fil");
  const fs::path pdf = work_ / "F0621.PDF";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(work_ / "F0621.DAT"));
  EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
  const RunResult r = run({"chart", "--place", "0/0/0", "--date", "1994-06-21", "--png",
                           (dir_ / "first.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const Picture page = render(pdf, kDpi, dir_ / "p", "pdftocairo");
  const auto box = inkBox(page);
  ASSERT_GT(box[2], 0);
  EXPECT_TRUE(placedPicture(page, readPicture(dir_ / "first.png"), box[0], box[1], 1).picture);

  // The next run starts with the choice; choosing LPT1 again makes the printout classic.
  const RunResult again = interactive("dump kept \"F\" Enter Enter dump classic Esc");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(printerLine("kept").find("PDF page \u00bb F0621.PDF"), std::string::npos)
      << printerLine("kept");
  EXPECT_NE(printerLine("classic").find("styled for AMT Office Printer \u00bb LPT1"),
            std::string::npos)
      << printerLine("classic");
  EXPECT_NE(readFile(dir_ / "settings").find("classic"), std::string::npos);
}

TEST_F(PdfPage, NoRunningCupsFailsThePrintout) {
  const RunResult r = run(gurnet("print", {"--queue", "default"}),
                          {{"CUPS_SERVER", (dir_ / "no-cups.sock").string()}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "biteline: printing failed: CUPS is not running (no scheduler answers)\n");
}

// The printouts through the fixture's CUPS. One CUPS serves the suite.
class CupsPrinting : public PdfPage {
 protected:
  static void SetUpTestSuite() { cups_ = new biteline::testing::PrivateCups(); }
  static void TearDownTestSuite() {
    delete cups_;
    cups_ = nullptr;
  }
  void SetUp() override {
    PdfPage::SetUp();
    if (!cups_->whyNot().empty()) GTEST_SKIP() << "no private CUPS: " << cups_->whyNot();
  }

  RunResult printVia(const std::vector<std::string>& args, Environment set = {}) {
    set.emplace_back("CUPS_SERVER", cups_->server());
    return run(args, set);
  }

  // The job files the IPP printer has kept, waiting until `count` are there.
  std::vector<fs::path> receivedJobs(std::size_t count) {
    std::vector<fs::path> jobs;
    for (int i = 0; i < 300; ++i) {
      jobs.clear();
      for (const auto& entry : fs::directory_iterator(cups_->printerJobs()))
        jobs.push_back(entry.path());
      if (jobs.size() >= count && cups_->idle()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::sort(jobs.begin(), jobs.end());
    return jobs;
  }

  // The received page holds the picture at its scale, sharp, the paper turned as the driverless
  // queue turned it.
  void expectThePicture(const fs::path& job, const Picture& picture) {
    EXPECT_EQ(pdfInfo(job, "Pages"), "1");
    const Picture page = render(job, kDpi, dir_ / "received", "pdftocairo");
    ASSERT_FALSE(page.empty());
    // Where the ink begins, give or take a pixel: the picture's edge rows may be white.
    const auto box = inkBox(page);
    bool found = false;
    for (const int turns : {0, 1, 3}) {
      const Picture expected = turned(picture, turns);
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const Placed placed = placedPicture(page, expected, box[0] + dx, box[1] + dy, 1);
          found = placed.picture && placed.evenBlocks && placed.whiteAround;
        }
    }
    EXPECT_TRUE(found) << "the received page at " << box[0] << "," << box[1] << " " << box[2]
                       << " x " << box[3] << " is not the chart picture";
  }

  // The page_log's "total N" of a job: the pages the queue counted, copies included.
  std::string pagesCounted(const std::string& queue) {
    std::istringstream log(readFile(cups_->path() / "log" / "page_log"));
    std::string line, total;
    while (std::getline(log, line)) {
      const std::size_t at = line.find(" total ");
      if (line.starts_with(queue + " ") && at != std::string::npos)
        total = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
    }
    return total;
  }

  static biteline::testing::PrivateCups* cups_;
};
biteline::testing::PrivateCups* CupsPrinting::cups_ = nullptr;

TEST_F(CupsPrinting, PrintQueueSendsThePageAsAnOrdinaryJob) {
  const Picture picture = chartPicture();
  const std::size_t before = receivedJobs(0).size();
  const RunResult r = printVia(gurnet("print", {"--queue", "default", "--paper", "letter"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<fs::path> jobs = receivedJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1);
  // ippeveprinter names the file by the job's name: the chart's title.
  EXPECT_NE(jobs.back().filename().string().find("chart_of_gurnet_point_predictions"),
            std::string::npos)
      << jobs.back();
  expectThePicture(jobs.back(), picture);

  // A named queue, and copies: the queue counts the one page twice.
  const RunResult two =
      printVia(gurnet("print", {"--queue", "ipp", "--copies", "2", "--paper", "letter"}));
  ASSERT_EQ(two.status, 0) << two.err;
  const std::vector<fs::path> more = receivedJobs(before + 2);
  ASSERT_EQ(more.size(), before + 2);
  expectThePicture(more.back(), picture);
  EXPECT_EQ(pagesCounted("ipp"), "2");
}

TEST_F(CupsPrinting, PortMenusSystemPrinterPrintsPOnTheDefaultQueue) {
  const std::size_t before = receivedJobs(0).size();
  const RunResult r = interactive(
      "\"F\" Enter " + std::string(kToSystemPrinter) + " Enter dump status \"C\" \"P\" Esc Esc",
      {{"CUPS_SERVER", cups_->server()}, {"PAPERSIZE", "letter"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(printerLine("status").find("styled for PDF page \u00bb system printer"),
            std::string::npos)
      << printerLine("status");
  EXPECT_NE(readFile(dir_ / "settings").find("queue:default"), std::string::npos);
  const std::vector<fs::path> jobs = receivedJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1);
  const RunResult chart = run({"chart", "--place", "0/0/0", "--date", "1994-06-21", "--png",
                               (dir_ / "first.png").string()});
  ASSERT_EQ(chart.status, 0) << chart.err;
  expectThePicture(jobs.back(), readPicture(dir_ / "first.png"));
}

TEST_F(CupsPrinting, QueuesThatCannotPrintFailAndReceiveNothing) {
  const std::size_t before = receivedJobs(0).size();
  const RunResult unknown = printVia(gurnet("print", {"--queue", "nosuch"}));
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "biteline: printing failed: no print queue nosuch\n");

  ASSERT_EQ(cups_->tool({"cupsdisable", "ipp"}).status, 0);
  const RunResult stopped = printVia(gurnet("print", {"--queue", "default"}));
  ASSERT_EQ(cups_->tool({"cupsenable", "ipp"}).status, 0);
  EXPECT_EQ(stopped.status, 2);
  EXPECT_EQ(stopped.err, "biteline: printing failed: the print queue ipp is stopped\n");

  ASSERT_EQ(cups_->tool({"cupsreject", "ipp"}).status, 0);
  const RunResult rejecting = printVia(gurnet("print", {"--queue", "ipp"}));
  ASSERT_EQ(cups_->tool({"cupsaccept", "ipp"}).status, 0);
  EXPECT_EQ(rejecting.status, 2);
  EXPECT_NE(rejecting.err.find("biteline: printing failed: lp: "), std::string::npos)
      << rejecting.err;
  EXPECT_EQ(receivedJobs(0).size(), before);
}

TEST_F(CupsPrinting, RawQueueGetsTheFilePrintoutsBytes) {
  // The print command and P on the chart (the headless display), each through LPT1's raw queue.
  const std::string script = (dir_ / "script.txt").string();
  std::ofstream(script) << "\"C\" \"P\" Esc Esc\n";
  std::ofstream(dir_ / "userpro.fil") << "A A A  46 LPT1        LAT    LON  TimeZone\n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Environment set;
    std::vector<std::string> expectedArgs;
  };
  const std::vector<Case> cases = {
      {"print",
       gurnet("print", {"--printer", "17", "--port", "LPT1"}),
       {},
       gurnet("print", {"--printer", "17", "--output", (dir_ / "expected.prn").string()})},
      {"P",
       {},
       {{"BITELINE_DISPLAY", "headless"},
        {"BITELINE_SCRIPT", script},
        {"BITELINE_TODAY", "06-21"},
        {"BITELINE_PROFILE", (dir_ / "userpro.fil").string()}},
       {"print", "--place", "0/0/0", "--date", "1994-06-21", "--printer", "46", "--output",
        (dir_ / "expected.prn").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult expected = run(c.expectedArgs);
    ASSERT_EQ(expected.status, 0) << expected.err;
    fs::remove(cups_->rawOutput());
    const int jobs = cups_->socketPrinter().jobs();
    Environment set = c.set;
    set.emplace_back("BITELINE_LPT1", "lp:raw");
    const RunResult printed = printVia(c.args, set);
    ASSERT_EQ(printed.status, 0) << printed.err << printed.out;
    for (int i = 0; i < 300 && cups_->socketPrinter().jobs() == jobs; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(cups_->idle());
    const std::string want = readFile(dir_ / "expected.prn");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(readFile(cups_->rawOutput()) == want);
  }
}

}  // namespace
