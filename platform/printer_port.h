// The machine's printer ports on Linux. LPT1 to LPT3 are the first of /dev/usb/lp(n-1) and
// /dev/lp(n-1) that exists, COM1 to COM4 are /dev/ttyS(n-1); the settings BITELINE_LPT1 to
// BITELINE_LPT3 and BITELINE_COM1 to BITELINE_COM4 name another target instead: a device, a named
// pipe, a regular file, or "lp:QUEUE" for a raw job on that CUPS queue. Any other port text is a
// file of that name in the current directory.
//
// The service gives the status byte the BIOS printer service reports for a parallel printer, and
// the output of one printout, which takes every byte value unchanged and never hangs the program
// on a printer that stopped taking data.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::printer {

// A printout gives up when no byte could be written for this long.
inline constexpr std::chrono::milliseconds kStallLimit{30000};

// The ready status of the BIOS printer service: not busy and selected.
inline constexpr std::uint8_t kReadyStatus = 0x90;

// What a device said when asked for its status.
struct DeviceStatus {
  bool opened = false;  // false: no such device, no right to it, or another program holds it
  bool known = false;   // the driver answered the status request
  int lines = 0;        // the status lines as the driver gave them
};

// What the service asks of the system. The real one reads the environment, the file system and
// the printer drivers; tests put a fake in its place.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;
  // An environment setting; nullopt when it is not set or empty.
  virtual std::optional<std::string> setting(const std::string& name) const;
  virtual bool exists(const std::string& path) const;
  // Opens the device without waiting (the lp driver refuses to open an off-line printer
  // otherwise) and reads its status lines.
  virtual DeviceStatus readStatus(const std::string& path) const;
};
const PrinterSystem& systemPrinters();

enum class TargetKind {
  parallelDevice,  // /dev/lpN: the status lines of a PC parallel port
  usbDevice,       // /dev/usb/lpN: the IEEE 1284 status of a USB printer
  serialDevice,    // /dev/ttySN
  path,            // a file, pipe or device a setting names, or a file in the current directory
  queue,           // a CUPS queue, handed the stream as a raw job by `lp -d QUEUE -o raw`
};

struct PortTarget {
  TargetKind kind = TargetKind::path;
  std::string name;          // the path, or the queue's name
  bool fromSetting = false;  // a BITELINE_ setting chose it
  bool present = true;       // false: an LPT port with neither device
};

// The setting that may redirect a port ("BITELINE_LPT1"); empty for a text that is no port.
std::string settingName(std::string_view port);
// A CUPS queue name as `lp -d` gets it: letters, digits, '-', '_' and '.', 1 to 127 of them.
bool validQueueName(std::string_view name);
// The target a port text reaches. False with a reason when the port's setting is "lp:" followed
// by a name that is not a valid queue name.
bool resolvePort(std::string_view port, const PrinterSystem& system, PortTarget* target,
                 std::string* error);

// The BIOS status bits of a PC parallel port's status lines, whose nACK (bit 6) and nERROR
// (bit 3) are active low: bit 7 not busy, 6 acknowledge, 5 paper out, 4 selected, 3 I/O error.
std::uint8_t biosStatusOfParallelPort(int lines);
// The BIOS status bits of a USB printer's 1284 status (0x20 paper empty, 0x10 selected, 0x08 no
// error), which has no busy bit: ready gives kReadyStatus, anything else bits 5, 4 and 3 with
// bit 7 (not busy) clear.
std::uint8_t biosStatusOfUsbPrinter(int lines);

// The status of printer `printerNumber` (0 to 2 for LPT1 to LPT3) as the BIOS printer service
// gives it. nullopt when no printer answers: no device, or one that cannot be opened. A port whose
// setting names another target is not checked and reads as ready; so does a device whose driver
// does not report a status.
std::optional<std::uint8_t> parallelPrinterStatus(int printerNumber, const PrinterSystem& system);

// The descriptor side of writing, apart so that the write loop can be tried on any behaviour.
class ByteChannel {
 public:
  virtual ~ByteChannel() = default;
  // As write(2): the bytes taken, or -1 with errno set.
  virtual long writeSome(const std::uint8_t* bytes, std::size_t count) = 0;
  // Waits up to `milliseconds` until a write may take bytes: 1 when it may, 0 after the time, -1
  // with errno set on an error.
  virtual int waitWritable(int milliseconds) = 0;
};

// Writes all `count` bytes, looping over short writes and retrying interrupted and would-block
// writes. False with a reason when a write fails or no byte could be written for `stallLimit`.
bool writeAll(ByteChannel& channel, const std::uint8_t* bytes, std::size_t count,
              std::chrono::milliseconds stallLimit, std::string* error);

// Where a printout writes its bytes.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // False with a reason when the bytes could not all be written; nothing more should follow.
  virtual bool write(const std::uint8_t* bytes, std::size_t count, std::string* error) = 0;
};

// Writes the printout into the sink. Returns false, with the reason in *reason unless a write of
// the sink failed (which gave its own), to abandon the printout.
using PrinterJob = std::function<bool(PrinterSink& sink, std::string* reason)>;

// Runs one printout on the target of `port`. SIGPIPE is ignored meanwhile, so that a reader that
// goes away fails the write instead of ending the program. A file in the current directory (or a
// regular file a setting names) is replaced only when the printout is complete; a serial line is
// set to 8 data bits without output processing for the job and put back afterwards, keeping the
// speed, parity and flow control set with stty; a CUPS queue gets the job only when it is
// complete. A pipe (a named one, or lp's input) has printed only when its reader took every byte,
// and lp only when it then ended well; an lp that does not end when told is killed. False with the
// reason when the target cannot be opened, a write fails or stalls, a reader leaves bytes unread,
// or the job is abandoned; an abandoned printout leaves an earlier file as it was and cancels the
// queue's job.
bool printToPort(std::string_view port, const PrinterJob& job, std::string* error,
                 const PrinterSystem& system = systemPrinters(),
                 std::chrono::milliseconds stallLimit = kStallLimit);

// A finished document (a PDF) for a CUPS queue, printed as an ordinary job, not raw.
struct DocumentJob {
  std::string queue;  // empty: the system's default destination
  int copies = 1;
  std::string title;  // the job's name in the queue
};

// Whether the queue is there and printing, asked of `lpstat` in the C locale: true with its name
// in *name (the default destination's, for an empty `queue`); false with the reason: CUPS not
// there or not running, no default destination, no such queue, or the queue stopped.
bool queueState(const std::string& queue, std::string* name, std::string* error);

// Checks the queue (queueState) and hands it the document as `lp -d QUEUE -n COPIES -t TITLE`
// reading its standard input, run without a shell. False with the reason when the queue cannot
// take it or lp fails; a job whose document did not all reach lp is cancelled.
bool printDocument(const DocumentJob& job, std::string_view document, std::string* error,
                   std::chrono::milliseconds stallLimit = kStallLimit);

}  // namespace platform::printer
