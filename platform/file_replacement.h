// Safe replacement of a file's whole contents. The new contents go to a temporary file in the
// target's directory, reach the disk, and then take the target's name in one step, so that a
// crash, a full disk or a power cut leaves either the old file or the new one, never a mix or a
// stale tail. The temporary file is removed on every ending the program can catch.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where the new contents are written. A write writes all its bytes or fails; after a failure
// nothing more is written.
class FileSink {
 public:
  explicit FileSink(int descriptor) : descriptor_(descriptor) {}
  bool write(const void* data, std::size_t size);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // the errno of the failed write
  std::size_t written() const { return written_; }

 private:
  int descriptor_;
  int error_ = 0;
  std::size_t written_ = 0;
};

// Produces the new contents into the sink. Returns false to abandon the replacement, with the
// reason in *reason when the sink did not fail (a failed sink speaks for itself).
using ContentWriter = std::function<bool(FileSink& sink, std::string* reason)>;

struct ReplaceOptions {
  // A target that exists and is not a regular file once symbolic links are followed: a FIFO or
  // a character device (a terminal, /dev/null, /dev/stdout) is written into as it is when true,
  // and refused when false. Directories, sockets and block devices are always refused; none of
  // them is ever replaced.
  bool writeThroughSpecialFiles = false;
  // "-" names the standard output, written into as it is.
  bool dashIsStandardOutput = false;
  // Whether a file that did not exist is synced to the disk too. The syncs protect what was
  // there: the new data reaches the disk before it takes an existing file's name (else a crash
  // could leave that name on an empty file, the old contents gone), and the directory after the
  // rename. A new file has nothing to protect: a crash leaves no file or an unfinished one, and
  // no earlier contents are lost. False suits an export the user can make again (a chart
  // picture); a file of settings keeps the default.
  bool syncNewFile = true;
};

enum class ReplaceMethod {
  failed,
  renamed,           // a temporary file took the target's name (the target's permissions kept)
  rewrittenInPlace,  // the directory is not writable but the file is: written over, truncated
  writtenThrough,    // a FIFO, a character device or the standard output: written into
};

struct ReplaceResult {
  ReplaceMethod method = ReplaceMethod::failed;
  std::string reason;  // why it failed, e.g. "Permission denied" or "not a regular file"
  explicit operator bool() const { return method != ReplaceMethod::failed; }
};

// Replaces the contents of `path` with what `writer` produces. A symbolic link keeps pointing
// where it did and its target gets the contents. When it fails, the file is as it was (except
// after a failure in the middle of an in-place rewrite, which has no other copy to fall back on).
ReplaceResult replaceFile(const std::string& path, const ContentWriter& writer,
                          const ReplaceOptions& options = {});
ReplaceResult replaceFile(const std::string& path, std::string_view contents,
                          const ReplaceOptions& options = {});

// The pattern of a temporary file's name (for mkstemp) beside a file named `name`, in a
// directory whose names hold at most `nameMax` bytes: "." + name + ".XXXXXX", with the name
// shortened at a character boundary when the whole would not fit.
std::string temporaryNamePattern(std::string_view name, std::size_t nameMax);

}  // namespace platform
