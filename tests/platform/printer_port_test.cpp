// The printer ports: which target a port reaches, the status the BIOS service would give for the
// Linux printer drivers, the write loop, and the outputs to files, pipes, devices, a serial line
// and a CUPS queue.
#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/device_nodes.h"
#include "tests/fake_printer_system.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::FakePrinterSystem;
using biteline::testing::InDirectory;
using biteline::testing::readFile;
using biteline::testing::TempDirectory;
using platform::printer::DeviceStatus;
using platform::printer::PortTarget;
using platform::printer::TargetKind;
using namespace std::chrono_literals;

// Checks the printer ports from the choice of a target to the last byte written. Port resolution
// and status run on a FakePrinterSystem holding made-up settings and devices, and the write loop
// on a ScriptedChannel; whole printouts go through printBytes or printToPort to real files, FIFOs,
// a pseudo-terminal and an lp script put first on the PATH. The usual data are the 10240 bytes
// made here, every byte value 40 times over, so a changed or dropped byte shows. The PATH and the
// working directory belong to the whole process, so the tests that change them do so for a limited
// scope.
std::vector<std::uint8_t> everyByte() {
  std::vector<std::uint8_t> bytes;
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
  return bytes;
}

struct ResolveCase {
  const char* port;
  std::map<std::string, std::string> settings;
  std::set<std::string> devices;
  TargetKind kind;
  std::string name;
  // fromSetting tells a target named by the user from the port's own device; present tells whether
  // a device was found, where that is looked up at all.
  bool fromSetting, present;
};

TEST(PrinterPort, PortsReachTheirDevicesOrTheTargetsTheirSettingsName) {
  // With both devices there, the USB one wins for LPT1. LPT3 without a device still resolves to
  // /dev/lp2, only with present false, while COM1 counts as present although the fake system lists
  // no devices. LPT4 and F0415.DAT are not port names and become paths, and a setting made for
  // such a name is ignored.
  const ResolveCase cases[] = {
      {"LPT1",
       {},
       {"/dev/usb/lp0", "/dev/lp0"},
       TargetKind::usbDevice,
       "/dev/usb/lp0",
       false,
       true},
      {"LPT2", {}, {"/dev/lp1"}, TargetKind::parallelDevice, "/dev/lp1", false, true},
      {"LPT3", {}, {}, TargetKind::parallelDevice, "/dev/lp2", false, false},
      {"COM1", {}, {}, TargetKind::serialDevice, "/dev/ttyS0", false, true},
      {"COM4", {}, {}, TargetKind::serialDevice, "/dev/ttyS3", false, true},
      {"LPT1",
       {{"BITELINE_LPT1", "/tmp/printout.prn"}},
       {"/dev/usb/lp0"},
       TargetKind::path,
       "/tmp/printout.prn",
       true,
       true},
      {"COM2",
       {{"BITELINE_COM2", "/dev/ttyUSB0"}},
       {},
       TargetKind::path,
       "/dev/ttyUSB0",
       true,
       true},
      {"LPT3",
       {{"BITELINE_LPT3", "lp:Office_Laser-2.b"}},
       {},
       TargetKind::queue,
       "Office_Laser-2.b",
       true,
       true},
      // Another port's setting does not count; neither does an empty one.
      {"LPT2",
       {{"BITELINE_LPT1", "/tmp/x"}, {"BITELINE_LPT2", ""}},
       {"/dev/lp1"},
       TargetKind::parallelDevice,
       "/dev/lp1",
       false,
       true},
      {"F0415.DAT",
       {{"BITELINE_F0415.DAT", "/tmp/x"}},
       {},
       TargetKind::path,
       "F0415.DAT",
       false,
       true},
      {"LPT4", {}, {}, TargetKind::path, "LPT4", false, true},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.port);
    FakePrinterSystem system;
    system.settings = c.settings;
    system.devices = c.devices;
    PortTarget target;
    std::string error;
    // Resolving succeeds in every case here, even for the absent device; that only shows later,
    // when the target is opened.
    ASSERT_TRUE(platform::printer::resolvePort(c.port, system, &target, &error)) << error;
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.name, c.name);
    EXPECT_EQ(target.fromSetting, c.fromSetting);
    EXPECT_EQ(target.present, c.present);
  }
}

TEST(PrinterPort, QueueNamesAreLettersDigitsAndThreeMarks) {
  // The longest valid name has 127 characters and 128 is one too many. The names with spaces,
  // semicolons, dollar signs and slashes are refused as a whole and not cleaned up.
  const std::pair<std::string, bool> cases[] = {
      {"Office_Laser-2.b", true},
      {"a", true},
      {std::string(127, 'q'), true},
      {"", false},
      {"two words", false},
      {"a;rm -rf x", false},
      {"$(reboot)", false},
      {"a/b", false},
      {std::string(128, 'q'), false},
      {"caf\xc3\xa9", false},
      {"tab\t", false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(platform::printer::validQueueName(name), valid) << name;
    FakePrinterSystem system;
    // With an empty name the setting is "lp:", which is not an empty setting, so it is refused
    // instead of falling back to the port's own device.
    system.settings["BITELINE_COM3"] = "lp:" + name;
    PortTarget target;
    std::string error;
    EXPECT_EQ(platform::printer::resolvePort("COM3", system, &target, &error), valid) << name;
    if (!valid) {
      EXPECT_EQ(error, "BITELINE_COM3 names no valid print queue");
    }
  }
}

struct StatusCase {
  int lines;
  std::uint8_t bios;
};

// Every expected value equals the lines with the three low bits cleared and bits 0x40 and 0x08
// inverted: 0x70 becomes 0x38, and 0xDF loses its low bits to 0xD8 and becomes 0x90.
TEST(PrinterPort, ParallelPortLinesBecomeBiosStatus) {
  // nBUSY high = not busy, nACK and nERROR active low.
  const StatusCase cases[] = {
      {0xDF, 0x90},  // ready; the reserved low bits are dropped
      {0xD8, 0x90},  // ready
      {0x58, 0x10},  // busy
      {0x40, 0x08},  // busy, not selected, error: off line
      {0x70, 0x38},  // paper out with error
      {0x00, 0x48},  // busy, acknowledging, error
      {0xF8, 0xB0},  // paper out without error
  };
  for (const StatusCase& c : cases)
    EXPECT_EQ(platform::printer::biosStatusOfParallelPort(c.lines), c.bios) << c.lines;
}

// Paper empty and selected keep their bits and no error is inverted. The not-busy bit 0x80 is made
// up from the others: it appears only in the cases with paper, selected and no error, as when 0x18
// gives 0x90, while 0x10 gives 0x18.
TEST(PrinterPort, UsbPrinterStatusBecomesBiosStatus) {
  // 0x20 paper empty, 0x10 selected, 0x08 no error; no busy bit.
  const StatusCase cases[] = {
      {0x18, 0x90},          // ready
      {0xFF & ~0x20, 0x90},  // ready; bits the 1284 status does not define are ignored
      {0x00, 0x08},          // not selected, error: off line
      {0x08, 0x00},          // not selected, no error
      {0x30, 0x38},          // paper empty, selected, error
      {0x38, 0x30},          // paper empty without error
      {0x10, 0x18},          // selected with an error
  };
  for (const StatusCase& c : cases)
    EXPECT_EQ(platform::printer::biosStatusOfUsbPrinter(c.lines), c.bios) << c.lines;
}

TEST(PrinterPort, ParallelPrinterStatusAsksTheRightDevice) {
  struct Case {
    const char* what;
    int printer;
    std::set<std::string> devices;
    std::map<std::string, DeviceStatus> statuses;
    std::map<std::string, std::string> settings;
    // No value means that there is no printer to tell about, which differs from a status that
    // reports an error.
    std::optional<std::uint8_t> status;
    // The devices whose status was requested, in order; it stays empty when the answer needs no
    // device.
    std::vector<std::string> asked;
  };
  // The first case shows which conversion was used: 0x38 from a USB printer gives 0x30, where the
  // parallel rule would give 0x70. A device that opens but gives no status counts as ready with
  // 0x90, and so does a port with a setting, whose target is not touched. Printer 3 is beyond LPT3
  // and has no status even though /dev/lp3 exists.
  const Case cases[] = {
      {"usb first",
       0,
       {"/dev/usb/lp0", "/dev/lp0"},
       {{"/dev/usb/lp0", {true, true, 0x38}}},
       {},
       0x30,
       {"/dev/usb/lp0"}},
      {"parallel", 1, {"/dev/lp1"}, {{"/dev/lp1", {true, true, 0x40}}}, {}, 0x08, {"/dev/lp1"}},
      {"no device", 2, {}, {}, {}, std::nullopt, {}},
      {"cannot open",
       0,
       {"/dev/lp0"},
       {{"/dev/lp0", {false, false, 0}}},
       {},
       std::nullopt,
       {"/dev/lp0"}},
      {"no status from the driver",
       0,
       {"/dev/lp0"},
       {{"/dev/lp0", {true, false, 0}}},
       {},
       0x90,
       {"/dev/lp0"}},
      {"a setting is not checked", 0, {"/dev/lp0"}, {}, {{"BITELINE_LPT1", "lp:office"}}, 0x90, {}},
      {"no such printer", 3, {"/dev/lp3"}, {}, {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePrinterSystem system;
    system.devices = c.devices;
    system.statuses = c.statuses;
    system.settings = c.settings;
    EXPECT_EQ(platform::printer::parallelPrinterStatus(c.printer, system), c.status);
    EXPECT_EQ(system.asked, c.asked);
  }
}

// A channel that behaves as a test says: how much each write takes, and what it fails with.
class ScriptedChannel final : public platform::printer::ByteChannel {
 public:
  std::vector<std::uint8_t> taken;
  std::size_t perWrite = 1;
  int failWith = 0;  // errno of every write once `failAfter` bytes are taken
  // By default the limit is never reached, so writes do not fail.
  std::size_t failAfter = SIZE_MAX;
  int interruptions = 0;  // writes that fail with EINTR first
  int waits = 0;

  // Interruptions come first, then the failure, then a write of at most perWrite bytes. The
  // failure is tested only before a write, so the bytes taken stop exactly at failAfter only if it
  // is a multiple of perWrite.
  long writeSome(const std::uint8_t* bytes, std::size_t count) override {
    if (interruptions > 0) {
      --interruptions;
      errno = EINTR;
      return -1;
    }
    if (taken.size() >= failAfter) {
      errno = failWith;
      return -1;
    }
    const std::size_t n = std::min(count, perWrite);
    taken.insert(taken.end(), bytes, bytes + n);
    return static_cast<long>(n);
  }
  // Sleeps for at most 5 ms whatever was asked, so that real time passes towards the stall limit
  // in small steps. The answer is 0, a timeout, for a channel that fails with EAGAIN and 1,
  // writable, for others.
  int waitWritable(int milliseconds) override {
    ++waits;
    usleep(static_cast<useconds_t>(std::min(milliseconds, 5)) * 1000);
    return failWith == EAGAIN ? 0 : 1;
  }
};

TEST(PrinterPort, WriteLoopTakesShortWritesAndInterruptions) {
  const std::vector<std::uint8_t> bytes = everyByte();
  // With one byte taken each time, the loop needs 10240 successful writes after the three
  // interrupted ones.
  ScriptedChannel oneByte;
  oneByte.interruptions = 3;
  std::string error;
  EXPECT_TRUE(platform::printer::writeAll(oneByte, bytes.data(), bytes.size(), 1000ms, &error));
  EXPECT_EQ(oneByte.taken, bytes);
  // An interrupted write is tried again directly; waiting is for a channel that is full.
  EXPECT_EQ(oneByte.waits, 0);
}

TEST(PrinterPort, WriteLoopReportsFailuresAndStalls) {
  struct Case {
    int errorCode;
    std::string reason;
  };
  // The stall is told in whole seconds, so the limit of 60 ms used below reads as 1 second.
  const Case cases[] = {
      {EIO, "write failed: Input/output error"},
      {ENOSPC, "write failed: No space left on device"},
      {EPIPE, "write failed: Broken pipe"},
      {EAGAIN, "the printer took no data for 1 second"},
  };
  const std::vector<std::uint8_t> bytes = everyByte();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorCode);
    ScriptedChannel channel;
    // Three writes of 100 bytes succeed and the fourth fails, which leaves exactly 300 bytes
    // taken.
    channel.perWrite = 100;
    channel.failAfter = 300;
    channel.failWith = c.errorCode;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::printer::writeAll(channel, bytes.data(), bytes.size(), 60ms, &error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(channel.taken.size(), 300u);
    if (c.errorCode == EAGAIN) {
      // The loop may not give up before its limit has passed, and it has to wait for the channel
      // in the meantime.
      EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
      EXPECT_GT(channel.waits, 0);
    }
  }
}

// A printout that writes `bytes` in pieces of 4096; `midway` runs after the first piece. Notes
// the first write failure.
struct Printout {
  bool ok = false;
  // What printToPort itself reported, kept apart from the error that the sink gave to the job.
  std::string error;
  std::string writeError;
};

// Runs a whole printout through printToPort. The job stops at the first failed write or when
// midway returns false; 10240 bytes go out as pieces of 4096, 4096 and 2048.
Printout printBytes(std::string_view port, const std::vector<std::uint8_t>& bytes,
                    const platform::printer::PrinterSystem& system,
                    std::chrono::milliseconds stallLimit = platform::printer::kStallLimit,
                    const std::function<bool()>& midway = {}) {
  Printout printout;
  const auto job = [&](platform::printer::PrinterSink& sink, std::string* reason) {
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      const std::size_t n = std::min<std::size_t>(4096, bytes.size() - at);
      // The job returns false here without setting a reason, so the error that reaches the caller
      // has to come from printToPort's own knowledge of the failed write.
      if (!sink.write(bytes.data() + at, n, &printout.writeError)) return false;
      // Only the first piece starts at 0, so midway runs once at most, and not at all for an empty
      // printout.
      if (at == 0 && midway && !midway()) {
        *reason = "given up midway";
        return false;
      }
    }
    return true;
  };
  printout.ok = platform::printer::printToPort(port, job, &printout.error, system, stallLimit);
  return printout;
}

TEST(PrinterPort, FileReplacesTheEarlierOneOnlyWhenFinished) {
  TempDirectory directory("printer-file");
  // Makes the relative name F0415.DAT land in the test's directory. It is declared after that
  // directory and so destroyed before it.
  InDirectory in(directory.path());
  std::ofstream("F0415.DAT") << "earlier printout";
  const std::vector<std::uint8_t> bytes = everyByte();
  FakePrinterSystem system;
  // Abandoned midway: the earlier file stays, nothing else is left.
  std::string seenMidway;
  const Printout abandoned = printBytes("F0415.DAT", bytes, system, 1000ms, [&] {
    seenMidway = readFile("F0415.DAT");
    return false;
  });
  EXPECT_FALSE(abandoned.ok);
  EXPECT_EQ(abandoned.error, "given up midway");
  // Read after 4096 new bytes were written: until the job is finished they must not be visible
  // under the final name.
  EXPECT_EQ(seenMidway, "earlier printout");
  EXPECT_EQ(readFile("F0415.DAT"), "earlier printout");
  // Counts the entries of the directory; a temporary file left over would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  const Printout done = printBytes("F0415.DAT", bytes, system);
  ASSERT_TRUE(done.ok) << done.error;
  EXPECT_EQ(readFile("F0415.DAT"), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(PrinterPort, OutputsThatCannotBeOpenedLeaveNothingBehind) {
  TempDirectory directory("printer-open");
  const fs::path fifo = directory / "no-reader";
  // A FIFO that nobody reads makes a non-blocking open for writing fail with ENXIO, the "No such
  // device or address" below, where a blocking one would wait for a reader.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path gone = directory / "gone";
  fs::create_directory(gone);
  struct Case {
    const char* what;
    std::string port;
    std::string setting;
    fs::path cwd;
    std::string reason;
  };
  const Case cases[] = {
      {"fifo without a reader", "LPT1", fifo.string(), directory.path(),
       "cannot open " + fifo.string() + ": No such device or address"},
      {"missing device", "LPT2", "/dev/no-such-printer", directory.path(),
       "cannot open /dev/no-such-printer: No such file or directory"},
      {"a directory", "COM1", directory.path().string(), directory.path(),
       "cannot open " + directory.path().string() + ": Is a directory"},
      {"removed directory", "F0415.DAT", "", gone,
       "cannot create F0415.DAT: No such file or directory"},
      {"no printer on the port", "LPT3", "", directory.path(),
       "cannot open /dev/lp2: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePrinterSystem system;
    // An empty setting in the table means that none is made, so the port reaches its own device or
    // its path.
    if (!c.setting.empty()) system.settings[platform::printer::settingName(c.port)] = c.setting;
    InDirectory in(c.cwd);
    // Removed only after it has become the working directory, so the process stands in a directory
    // that no longer exists and creating a file there fails with ENOENT.
    if (c.cwd == gone) fs::remove(gone);
    bool ran = false;
    std::string error;
    EXPECT_FALSE(platform::printer::printToPort(
        c.port, [&](platform::printer::PrinterSink&, std::string*) { return ran = true; }, &error,
        system));
    // The job must not start when its output cannot be opened.
    EXPECT_FALSE(ran);
    EXPECT_EQ(error, c.reason);
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  // Opening a device path that does not exist must not create an ordinary file there.
  EXPECT_FALSE(fs::exists("/dev/no-such-printer"));
  // Only the FIFO is left, since the directory gone was removed by its own case.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1);
}

// A directory the user may not write to. Root may write into any ordinary directory, but not into
// /proc.
TEST(PrinterPort, UnwritableDirectoryGivesTheReason) {
  TempDirectory directory("printer-unwritable");
  const bool root = geteuid() == 0;
  // Takes away the owner's write permission and keeps reading and entering, so the test can still
  // change into the directory.
  fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    // The inner block ends this object before the permissions are changed back and the directory
    // is examined.
    InDirectory in(root ? fs::path("/proc") : directory.path());
    const Printout printout = printBytes("F0101.DAT", everyByte(), FakePrinterSystem{});
    EXPECT_FALSE(printout.ok);
    EXPECT_EQ(printout.error, root ? "cannot create F0101.DAT: No such file or directory"
                                   : "cannot create F0101.DAT: Permission denied");
  }
  fs::permissions(directory.path(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(directory.path()));
}

TEST(PrinterPort, FullDeviceFailsTheWrite) {
  TempDirectory directory("printer-full");
  FakePrinterSystem system;
  system.settings["BITELINE_LPT2"] = biteline::testing::fullDevice(directory.path());
  // An empty setting would be ignored and the printout would go to the device of LPT2 itself, so
  // the test stops here if there is no node.
  ASSERT_FALSE(system.settings["BITELINE_LPT2"].empty());
  const Printout printout = printBytes("LPT2", everyByte(), system);
  EXPECT_FALSE(printout.ok);
  // The sink told the job and printToPort told its caller the same reason, although the job passed
  // none on.
  EXPECT_EQ(printout.writeError, "write failed: No space left on device");
  EXPECT_EQ(printout.error, "write failed: No space left on device");
}

TEST(PrinterPort, PipeReaderThatStopsReadingStallsAndOneThatGoesFails) {
  TempDirectory directory("printer-pipe");
  const fs::path fifo = directory / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FakePrinterSystem system;
  system.settings["BITELINE_COM2"] = fifo.string();
  // A mebibyte is far more than a pipe holds by default, so the writes cannot all succeed while
  // nobody reads.
  const std::vector<std::uint8_t> megabyte(1 << 20, 0x55);
  {
    // A non-blocking open for reading succeeds without a writer. It has to come before the
    // printout, whose own open fails when the FIFO has no reader.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto start = std::chrono::steady_clock::now();
    const Printout printout = printBytes("COM2", megabyte, system, 150ms);
    // The reader stays open but takes nothing, so the printout has to wait out its full limit of
    // 150 ms before it gives up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_FALSE(printout.ok);
    EXPECT_EQ(printout.error, "the printer took no data for 1 second");
    close(reader);
  }
  {
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader goes after the first piece. Without SIGPIPE ignored, the next write would end
    // the test program.
    const Printout printout = printBytes("COM2", megabyte, system, 2000ms, [&] {
      close(reader);
      reader = -1;
      return true;
    });
    EXPECT_FALSE(printout.ok);
    EXPECT_EQ(printout.error, "write failed: Broken pipe");
  }
  struct sigaction now {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // put back after the job
}

TEST(PrinterPort, SerialLineTakesEveryByteAndGetsItsSettingsBack) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  termios user{};
  ASSERT_EQ(tcgetattr(slave, &user), 0);
  // With these flags the terminal turns each line feed into a carriage return and a line feed, so
  // a printout that left them on would not arrive unchanged.
  user.c_oflag |= OPOST | ONLCR;
  user.c_iflag |= IXON | IXOFF;  // (a pseudo-terminal keeps no parity or character size)
  cfsetospeed(&user, B2400);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &user), 0);

  FakePrinterSystem system;
  system.settings["BITELINE_COM1"] = name;
  // Line feeds, a carriage return, an escape, a zero byte, 0xFF and 0x7F are values that a
  // terminal's processing might change or act on.
  const std::vector<std::uint8_t> bytes = {0x0A, 0x0D, 0x1B, 0x00, 0xFF, 0x0A, 0x0A, 0x7F};
  termios during{};
  std::string error;
  const bool ok = platform::printer::printToPort(
      "COM1",
      [&](platform::printer::PrinterSink& sink, std::string*) {
        // The settings belong to the terminal and not to a descriptor, so the test's own slave
        // descriptor shows what the printout has set while its job runs.
        tcgetattr(slave, &during);
        return sink.write(bytes.data(), bytes.size(), &error);
      },
      &error, system);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_EQ(during.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // Flow control and speed stay as the user set them.
  EXPECT_EQ(during.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(cfgetospeed(&during), static_cast<speed_t>(B2400));

  std::vector<std::uint8_t> got(bytes.size());
  std::size_t have = 0;
  // A read may return fewer bytes than asked for, so the loop goes on until all 8 are there.
  while (have < got.size()) {
    const long n = read(master, got.data() + have, got.size() - have);
    ASSERT_GT(n, 0);
    have += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(got, bytes);  // no 0x0A became CR LF
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  // The output processing is on again, so the user's settings were restored at the end of the
  // printout.
  EXPECT_NE(after.c_oflag & OPOST, 0u);
  EXPECT_NE(after.c_oflag & ONLCR, 0u);
  close(slave);
  close(master);
}

// An `lp` of the test's own on the PATH, which keeps its arguments and what it was given.
class FakeLp {
 public:
  explicit FakeLp(const std::string& body) : directory_("printer-lp") {
    const fs::path script = directory_ / "lp";
    // The temporary stream closes the script at the end of this statement. It must be written out
    // and closed before it can be run.
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "";
    // The test's directory comes first so that its lp is the one found; the earlier PATH follows
    // because the scripts call cat, dd, sleep and dirname.
    setenv("PATH", (directory_.path().string() + ":" + previousPath_).c_str(), 1);
  }
  ~FakeLp() { setenv("PATH", previousPath_.c_str(), 1); }
  // Files that a script writes beside itself are reached through this path.
  fs::path operator/(const char* name) const { return directory_ / name; }

 private:
  TempDirectory directory_;
  std::string previousPath_;
};

FakePrinterSystem queueOnLpt1(const std::string& queue) {
  FakePrinterSystem system;
  system.settings["BITELINE_LPT1"] = "lp:" + queue;
  return system;
}

TEST(PrinterPort, QueueGetsARawJobFromLpWithoutAShell) {
  // The script finds its own directory from $0 and writes one argument on each line, so the check
  // below sees where one argument ends and the next begins.
  const FakeLp lp(
      "dir=$(dirname \"$0\"); for a in \"$@\"; do echo \"$a\"; done > \"$dir/args\"; "
      "cat > \"$dir/job\"; echo 'request id is office-1'");
  const std::vector<std::uint8_t> bytes = everyByte();
  const Printout printout = printBytes("LPT1", bytes, queueOnLpt1("Office_Laser.2"));
  ASSERT_TRUE(printout.ok) << printout.error;
  EXPECT_EQ(readFile(lp / "args"), "-d\nOffice_Laser.2\n-o\nraw\n");
  EXPECT_EQ(readFile(lp / "job"), std::string(bytes.begin(), bytes.end()));
}

TEST(PrinterPort, QueueFailuresGiveLpsReason) {
  // This lp reads the whole printout before it fails, so the failure comes from its exit status
  // and its error output, not from a broken pipe.
  const FakeLp lp("cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1");
  const Printout printout = printBytes("LPT1", everyByte(), queueOnLpt1("nowhere"));
  EXPECT_FALSE(printout.ok);
  EXPECT_EQ(printout.error, "lp: The printer or class does not exist.");
}

// An abandoned printout never reaches the queue: lp is ended before it reads to the end.
TEST(PrinterPort, AbandonedJobIsNotQueued) {
  // The && lets queued appear only if cat came to a regular end of input. Merely closing the pipe
  // would look like such an end, so lp has to be stopped first.
  const FakeLp lp("dir=$(dirname \"$0\"); cat > \"$dir/job\" && touch \"$dir/queued\"");
  const Printout printout =
      printBytes("LPT1", everyByte(), queueOnLpt1("office"), 1000ms, [] { return false; });
  EXPECT_FALSE(printout.ok);
  EXPECT_EQ(printout.error, "given up midway");
  EXPECT_FALSE(fs::exists(lp / "queued"));
}

// Printouts that fit in the pipe's buffer are taken by the write whether anybody reads them or
// not: only a reader that took every byte (and an lp that then ended well) has printed them.
TEST(PrinterPort, ReaderThatLeavesBytesUnreadFailsThePrintout) {
  const std::vector<std::uint8_t> bytes = everyByte();  // 10 KiB, well inside a pipe's buffer
  // Each lp is still there while the printout is written into its pipe.
  struct Case {
    const char* lp;
    std::chrono::milliseconds stallLimit;
    std::string error;
  };
  // The first lp reads nothing and leaves all 10240 bytes; the second takes 100 and leaves 10140.
  // The third leaves as many, but its own message is preferred to the count. The last neither
  // reads nor ends within 300 ms, which is again told as 1 second.
  const Case cases[] = {
      {"sleep 0.2; exit 0", 2000ms,
       "the printout was not read to the end: 10240 bytes left unread"},
      {"dd bs=100 count=1 of=/dev/null 2> /dev/null; sleep 0.2; exit 0", 2000ms,
       "the printout was not read to the end: 10140 bytes left unread"},
      {"dd bs=100 count=1 of=/dev/null 2> /dev/null; echo 'lp: job too large' >&2; exit 1", 2000ms,
       "lp: job too large"},
      {"exec sleep 5", 300ms, "the printer took no data for 1 second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lp);
    const FakeLp lp(c.lp);
    const Printout printout = printBytes("LPT1", bytes, queueOnLpt1("office"), c.stallLimit);
    EXPECT_FALSE(printout.ok);
    EXPECT_EQ(printout.error, c.error);
  }

  TempDirectory directory("printer-fifo");
  const fs::path fifo = directory / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FakePrinterSystem system;
  system.settings["BITELINE_COM2"] = fifo.string();
  // The three readers leave 10240, 10140 and 1 byte; the last of them checks the singular in the
  // message.
  for (const std::size_t taken : {std::size_t{0}, std::size_t{100}, bytes.size() - 1}) {
    SCOPED_TRACE(taken);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader waits until the whole printout lies in the pipe, takes its bytes, and goes.
    std::thread partial([&] {
      int waiting = 0;
      // FIONREAD gives the number of bytes waiting in the pipe. Once it reaches 10240 every write
      // has succeeded, so the failure can only come from the check for unread bytes.
      while (ioctl(reader, FIONREAD, &waiting) == 0 && waiting < static_cast<int>(bytes.size()))
        std::this_thread::sleep_for(5ms);
      std::vector<char> buffer(taken + 1);
      std::size_t have = 0;
      while (have < taken) {
        // The descriptor is non-blocking, and only a positive count adds to what the reader has.
        const long n = read(reader, buffer.data() + have, taken - have);
        if (n > 0) have += static_cast<std::size_t>(n);
      }
      close(reader);
    });
    const Printout printout = printBytes("COM2", bytes, system, 2000ms);
    // The thread uses the descriptor and variables of this round, so it has to end before the next
    // one begins.
    partial.join();
    const std::size_t left = bytes.size() - taken;
    EXPECT_FALSE(printout.ok);
    EXPECT_EQ(printout.error, "the printout was not read to the end: " + std::to_string(left) +
                                  (left == 1 ? " byte" : " bytes") + " left unread");
  }
}

// A printout whose reader takes everything at its own pace is printed.
TEST(PrinterPort, SlowReaderThatTakesEverythingPrints) {
  TempDirectory directory("printer-slow");
  const fs::path fifo = directory / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FakePrinterSystem system;
  system.settings["BITELINE_COM2"] = fifo.string();
  const std::vector<std::uint8_t> bytes = everyByte();
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string got;
  std::thread slow([&] {
    char buffer[1000];
    while (got.size() < bytes.size()) {
      // At most 1000 bytes are taken every 30 ms, so 10240 bytes need at least 11 reads and some
      // 330 ms, well inside the limit of 2000 ms.
      std::this_thread::sleep_for(30ms);
      const long n = read(reader, buffer, sizeof buffer);
      // Before the printout has opened the FIFO or written to it there is nothing to read; such a
      // read is passed over and tried again.
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const Printout printout = printBytes("COM2", bytes, system, 2000ms);
  slow.join();
  close(reader);
  EXPECT_TRUE(printout.ok) << printout.error;
  EXPECT_EQ(got, std::string(bytes.begin(), bytes.end()));
}

// An lp that ignores SIGTERM is killed and reaped a bounded time after the printout gave up on it,
// whether it never read or read everything and never ended. The printout runs in a child of the
// test, so that a wait for ever fails the test instead of hanging it.
TEST(PrinterPort, LpThatIgnoresTheEndIsKilledAndTheFailureTold) {
  struct Case {
    const char* lp;
    std::string error;
  };
  // An ignored signal stays ignored across exec, so the sleep does not end on SIGTERM either. The
  // first lp never reads, the second reads everything and then stays.
  const Case cases[] = {
      {"trap '' TERM; exec sleep 600", "the printer took no data for 1 second"},
      {"trap '' TERM; cat > /dev/null; exec sleep 600", "lp did not finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lp);
    // The script notes its process number before anything else. exec keeps that number, so it
    // still names the process after the shell has become sleep.
    const FakeLp lp(std::string("echo $$ > \"$(dirname \"$0\")/pid\"; ") + c.lp);
    int report[2];
    // Not inherited by lp, which would keep the report open after a failed run.
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      const Printout printout = printBytes("LPT1", everyByte(), queueOnLpt1("office"), 300ms);
      // atoi gives 0 for a missing or empty file. The test for a positive number matters because
      // kill with 0 addresses the caller's whole process group.
      const pid_t lpPid = std::atoi(readFile(lp / "pid").c_str());
      // Reaped: not even a zombie is left of it.
      const bool gone = lpPid > 0 && kill(lpPid, 0) != 0 && errno == ESRCH;
      const std::string said = std::string(printout.ok ? "printed" : printout.error) + "|" +
                               (gone ? "gone" : "still there");
      if (write(report[1], said.data(), said.size()) < 0) _exit(2);
      // Leaving by _exit runs no destructors, so the forked copy of FakeLp does not remove the
      // directory and the pid file that the parent still needs.
      _exit(0);
    }
    // With its own writing end closed, the parent's read comes to an end even if the child dies
    // without a report.
    close(report[1]);
    int status = 0;
    pid_t done = 0;
    // Looks every 50 ms whether the child has ended, for 20 seconds at most.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - start < 20s)
      std::this_thread::sleep_for(50ms);
    if (done == 0) {
      // A child that is still running is killed and reaped, but done stays 0, so the check below
      // still fails the test.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    if (const pid_t lpPid = std::atoi(readFile(lp / "pid").c_str()); lpPid > 0)
      kill(lpPid, SIGKILL);  // whatever the program left
    char buffer[256] = {};
    const long n = read(report[0], buffer, sizeof buffer - 1);
    close(report[0]);
    ASSERT_NE(done, 0) << "the printout never ended";
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), c.error + "|gone");
    // The limit, lp's grace after SIGTERM, and no more than a little beside.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms + 2000ms + 5s);
  }
}

TEST(PrinterPort, QueueWithoutLpSaysSo) {
  const char* path = std::getenv("PATH");
  const std::string previous = path ? path : "";
  TempDirectory empty("printer-no-lp");
  // The PATH now holds nothing but an empty directory, so no lp of the system can be found either.
  setenv("PATH", empty.path().c_str(), 1);
  const Printout printout = printBytes("LPT1", everyByte(), queueOnLpt1("office"));
  // Put back before the checks, so the rest of the test program has its PATH again whatever they
  // find.
  setenv("PATH", previous.c_str(), 1);
  EXPECT_FALSE(printout.ok);
  EXPECT_EQ(printout.error, "cannot run lp: No such file or directory");
}

}  // namespace
