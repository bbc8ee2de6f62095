// A whole printout through a port or into a file: the bytes that arrive are those of the dump,
// and a printout that cannot be made says why and loses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "print/printer_table.h"
#include "print/screen_dump.h"
#include "tests/device_nodes.h"
#include "tests/fake_printer_system.h"
#include "tests/print/printout_reader.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::FakePrinterSystem;
using biteline::testing::InDirectory;
using biteline::testing::readFile;
using biteline::testing::TempDirectory;

// Positions in the printer list, not ids: position 46 has id 52 and position 56 has id 65.
constexpr int kMx80Index = 46, kLaserJetIndex = 56;

// Renders the same dump into memory as the reference for what a job must deliver. The index has to
// be one with a record, since the result of the lookup is dereferenced directly.
std::string memoryStream(int printerIndex, const platform::Framebuffer& screen) {
  print::ByteVectorOutput out;
  print::dumpScreen(*print::findPrinterRecord(print::printerIdAt(printerIndex)), screen, out);
  return {out.bytes.begin(), out.bytes.end()};
}

std::size_t entries(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

TEST(PrintJob, FileGetsTheDumpAndASecondPrintReplacesIt) {
  ASSERT_EQ(print::printerIdAt(kLaserJetIndex), 65);
  TempDirectory directory("print-job");
  // The port name is a relative file name, so the working directory decides where the job writes
  // and where readFile looks.
  InDirectory in(directory.path());
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const print::PrintResult laser = print::printChartScreen(screen, kLaserJetIndex, "F0415.DAT");
  ASSERT_TRUE(laser.ok()) << laser.reason;
  EXPECT_EQ(readFile("F0415.DAT"), memoryStream(kLaserJetIndex, screen));
  const print::PrintResult epson = print::printChartScreen(screen, kMx80Index, "F0415.DAT");
  ASSERT_TRUE(epson.ok()) << epson.reason;
  const std::string second = readFile("F0415.DAT");
  // A fixed size ties down the dump itself: the comparison with memoryStream alone would still
  // pass if both sides changed together. That comparison in turn shows that nothing of the laser
  // output remains.
  EXPECT_EQ(second.size(), 26360u);
  EXPECT_EQ(second, memoryStream(kMx80Index, screen));
  EXPECT_EQ(entries(directory.path()), 1u);
}

TEST(PrintJob, PrinterWithoutRecordCreatesNothing) {
  TempDirectory directory("print-no-record");
  InDirectory in(directory.path());
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  // Just below the list, just past its end, and far outside.
  for (const int index : {-1, print::kPrinterCount, 30000}) {
    const print::PrintResult result = print::printChartScreen(screen, index, "F0415.DAT");
    EXPECT_EQ(result.status, print::kStatusNoRecord);
    EXPECT_EQ(result.reason, "no record for the printer");
  }
  EXPECT_EQ(entries(directory.path()), 0u);
}

TEST(PrintJob, FailuresSayWhyAndKeepTheEarlierFile) {
  TempDirectory directory("print-faults");
  // The device node gets a directory of its own so that it does not count among the entries
  // checked at the end.
  TempDirectory devices("print-devices");
  InDirectory in(directory.path());
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a job runs.
  std::ofstream("F0415.DAT") << "earlier";
  const fs::path fifo = directory / "reader-gone";
  // With no reader, a non-blocking open for writing fails with ENXIO, the "No such device or
  // address" expected below; a blocking open would wait for a reader and hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string port;
    std::string setting;
    int status;
    std::string reason;
  };
  // The full device can be opened and fails on writing, hence kStatusShortWrite; the other three
  // fail before there is anything to write to.
  const Case cases[] = {
      {"full device", "LPT1", biteline::testing::fullDevice(devices.path()),
       print::kStatusShortWrite, "write failed: No space left on device"},
      {"pipe without a reader", "COM3", fifo.string(), print::kStatusCannotCreate,
       "cannot open " + fifo.string() + ": No such device or address"},
      {"missing device", "LPT3", "/dev/usb/lp9", print::kStatusCannotCreate,
       "cannot open /dev/usb/lp9: No such file or directory"},
      {"bad queue name", "LPT2", "lp:a b", print::kStatusCannotCreate,
       "BITELINE_LPT2 names no valid print queue"},
  };
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePrinterSystem system;
    system.settings["BITELINE_" + c.port] = c.setting;
    const print::PrintResult result = print::printChartScreen(screen, kMx80Index, c.port, system);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
  }
  EXPECT_EQ(readFile("F0415.DAT"), "earlier");
  EXPECT_EQ(entries(directory.path()), 2u);  // the earlier file and the pipe
}

TEST(PrintJob, PortWithASettingGetsTheSameBytes) {
  TempDirectory directory("print-setting");
  const fs::path target = directory / "printer.prn";
  FakePrinterSystem system;
  system.settings["BITELINE_COM4"] = target.string();
  const platform::Framebuffer screen =
      biteline::testing::noiseScreen(640, 200, 2, platform::kCgaMode);
  const print::PrintResult result = print::printChartScreen(screen, kMx80Index, "COM4", system);
  ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(readFile(target), memoryStream(kMx80Index, screen));
}

}  // namespace
