// The settings file on the disk, in a directory of the test's own: where it lies, reading it
// (never blocking, never more than 64 KiB), changing one key safely, and removing it.
#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "tests/device_nodes.h"
#include "tests/file_checks.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::ChildEnd;
using biteline::testing::kNobodyUser;
using biteline::testing::modeOf;
using biteline::testing::namesIn;
using biteline::testing::readFile;
using biteline::testing::TempDirectory;
using biteline::testing::typeOf;
using biteline::testing::writeFile;
using settings::Key;

// A child that blocks is ended by its alarm.
ChildEnd inChildWithAlarm(const std::function<std::string()>& body, bool unprivileged = false) {
  return biteline::testing::inChild(body, unprivileged, 30);
}

// What reading the file gave, in one line: "problem|notes|tides,year,calendar,printout".
std::string summary(const settings::LoadedSettings& loaded) {
  // A missing file gives "||-,-,-,-": no problem, no notes and no values. Notes end in ';' so that
  // two of them can be told apart, and '-' stands for a key without a value. The commas come out
  // right because printout is the last of kKeys.
  std::string text = loaded.problem + "|";
  for (const std::string& note : loaded.notes) text += note + ";";
  text += "|";
  for (Key key : settings::kKeys)
    text += settings::fileValue(loaded.text, key).value_or("-") + (key == Key::printout ? "" : ",");
  return text;
}

// GoogleTest builds a new fixture for each test, so the tests do not see one another's files.
class SettingsFile : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test's body from running, so nothing is written when the
  // directory could not be made.
  void SetUp() override { ASSERT_TRUE(directory_.created()); }
  // Two tests leave "locked" without write permission, and an ordinary user could not then delete
  // what is inside it. This runs before the members are destroyed; the error code keeps a failure
  // from throwing.
  void TearDown() override {
    std::error_code ignored;
    if (fs::exists(dir_ / "locked")) fs::permissions(dir_ / "locked", fs::perms::all, ignored);
  }

  // Open to the unprivileged user of the permission cases.
  const TempDirectory directory_{"biteline-settings", TempDirectory::Access::everybody};
  // Must stay below directory_, and path_ below this: members are initialised in the order they
  // are declared, and each of the two is made from the one before.
  const fs::path dir_ = directory_.path();
  const std::string path_ = (dir_ / "settings").string();
};

TEST(SettingsLocation, TheFileLiesInTheProfilesDirectory) {
  struct Case {
    const char* profile;
    std::optional<std::string> settings;
  };
  // The last part of the path is exchanged for "settings" and the rest is kept as spelled, so "./"
  // stays and a bare name gains no directory. A profile that is itself called "settings" gives
  // none, since both files would have the same path; "settings.fil" does not clash.
  const Case cases[] = {
      {"/home/angler/.config/biteline/userpro.fil", "/home/angler/.config/biteline/settings"},
      {"userpro.fil", "settings"},
      {"USERPRO.FIL", "settings"},
      {"trips/cape.fil", "trips/settings"},
      {"./userpro.fil", "./settings"},
      {"/userpro.fil", "/settings"},
      {"/tmp/settings.fil", "/tmp/settings"},
      {"/tmp/my settings/userpro.fil", "/tmp/my settings/settings"},
      {"/tmp/settings", std::nullopt},
      {"settings", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::settingsPath(c.profile), c.settings) << c.profile;
}

TEST_F(SettingsFile, AMissingFileIsNoSettingsAndAChangeCreatesIt) {
  EXPECT_EQ(summary(settings::readSettings(path_)), "||-,-,-,-");
  // The umask belongs to the whole process, so it is put back before anything is checked. 027
  // gives 0666 & ~0027 = 0640, which differs both from the 0644 of the common umask 022 and from
  // the 0600 of a private temporary file.
  const mode_t previous = ::umask(027);
  const std::string error = settings::changeSetting(path_, "Tides", "NOAA");
  ::umask(previous);
  EXPECT_EQ(error, "");
  EXPECT_EQ(readFile(path_), "tides = noaa\n");
  // As a new profile is made: what the umask leaves of 0666.
  EXPECT_EQ(modeOf(path_), 0640u);
  // The file exists now, so this change goes through reading it and adding a line.
  EXPECT_EQ(settings::changeSetting(path_, "year", "2001"), "");
  EXPECT_EQ(readFile(path_), "tides = noaa\nyear = 2001\n");
  EXPECT_EQ(summary(settings::readSettings(path_)), "||noaa,2001,-,-");
  EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings"}) << "no temporary file left";
}

TEST_F(SettingsFile, AChangeKeepsEveryOtherByteAndThePermissions) {
  // Written so that a file rebuilt from its values alone would differ: a byte-order mark, CR LF
  // ends, a comment, an unknown key, a line without '=' and a value in mixed case.
  const std::string before =
      "\xEF\xBB\xBF# written by hand\r\ncolour = green\r\ntides noaa\r\n"
      "calendar = Plain\r\nyear=1999\r\n";
  writeFile(path_, before);
  ::chmod(path_.c_str(), 0604);
  const settings::LoadedSettings loaded = settings::readSettings(path_);
  EXPECT_EQ(summary(loaded),
            "|" + path_ + ", line 3 ignored: 'tides noaa' (no '=');|-,1999,plain,-");
  EXPECT_EQ(settings::changeSetting(path_, "year", "2024"), "");
  EXPECT_EQ(readFile(path_),
            "\xEF\xBB\xBF# written by hand\r\ncolour = green\r\ntides noaa\r\n"
            "calendar = Plain\r\nyear=2024\r\n");
  // A file newly made under umask 022 would have 0644, so 0604 has to come from the file that was
  // there.
  EXPECT_EQ(modeOf(path_), 0604u);
  EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings"});
}

TEST_F(SettingsFile, ARefusedChangeWritesNothing) {
  writeFile(path_, "tides = noaa\n");
  EXPECT_EQ(settings::changeSetting(path_, "tides", "spring"),
            "tides takes classic or noaa, not 'spring'");
  EXPECT_EQ(settings::changeSetting(path_, "colour", "red"),
            "unknown setting 'colour'; choose tides, year, calendar or printout");
  EXPECT_EQ(readFile(path_), "tides = noaa\n");
}

TEST_F(SettingsFile, AFileOver64KiBIsNotReadAndNeverRewritten) {
  // Exactly 64 KiB is read: one long comment and a key.
  const std::string key = "tides = noaa\n";
  // The 3 counts "# " and the line feed after the dashes. The key's line is 13 bytes, so there are
  // 65536 - 13 - 3 = 65520 dashes, and 2 + 65520 + 1 + 13 = 65536.
  const std::string largest =
      "# " + std::string(settings::kLongestSettings - key.size() - 3, '-') + "\n" + key;
  ASSERT_EQ(largest.size(), settings::kLongestSettings);
  writeFile(path_, largest);
  // The key is in the last 13 bytes, so a read that stopped short would lose it.
  EXPECT_EQ(summary(settings::readSettings(path_)), "||noaa,-,-,-");
  // A change that would pass the limit is refused, the file untouched.
  EXPECT_EQ(settings::changeSetting(path_, "year", "2001"),
            "the settings could not be saved in " + path_ + ": they would be larger than 64 KiB");
  EXPECT_EQ(readFile(path_), largest);

  // One byte over the limit. The key's line is still whole, yet no value may come from it: the
  // file is turned down, not cut to size.
  const std::string larger = largest + "\n";
  writeFile(path_, larger);
  const std::string problem = path_ + ": larger than 64 KiB; no settings read from it";
  EXPECT_EQ(summary(settings::readSettings(path_)), "larger than 64 KiB|" + problem + ";|-,-,-,-");
  // The two wordings tell two failures apart: "could not be saved" when the file was read but the
  // new text was not written, "left as they are" when the old text could not be read and so could
  // not be preserved.
  EXPECT_EQ(settings::changeSetting(path_, "tides", "classic"),
            "the settings in " + path_ + " are left as they are: larger than 64 KiB");
  EXPECT_EQ(readFile(path_), larger);
}

TEST_F(SettingsFile, SpecialFilesAreNeitherReadNorReplacedAndNothingBlocks) {
  const fs::path fifo = dir_ / "fifo" / "settings";
  const fs::path directory = dir_ / "directory" / "settings";
  const fs::path device = dir_ / "device" / "settings";
  for (const fs::path& p : {fifo, directory, device}) fs::create_directories(p.parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(directory);
  const std::string null = biteline::testing::nullDevice(dir_ / "device");
  ASSERT_FALSE(null.empty());
  // Reached through a link, so the refusal must depend on what the link leads to rather than on
  // the link itself.
  fs::create_symlink(null, device);

  // In a child: with no writer on the FIFO, a blocking open would wait for ever (the alarm ends
  // the child then).
  const ChildEnd end = inChildWithAlarm([&] {
    // The child is a separate process: an expectation that failed there would not count in this
    // one, so it sends back text and the parent compares it.
    std::string report;
    for (const fs::path& p : {fifo, directory, device}) {
      report += summary(settings::readSettings(p.string())) + "\n";
      report += settings::changeSetting(p.string(), "tides", "noaa") + "\n";
    }
    return report;
  });
  // Looked at before the status, because a child ended by its alarm dies from a signal.
  ASSERT_EQ(end.signal, 0) << "the child blocked or crashed";
  ASSERT_EQ(end.status, 0);
  // Builds the two lines the child reports for one path: the summary of reading it, then the error
  // from changing it. The reason appears three times: as the problem, in the note and in the
  // change's error.
  const auto expected = [](const fs::path& p, const std::string& reason) {
    return reason + "|" + p.string() + ": " + reason + "; no settings read from it;|-,-,-,-\n" +
           "the settings in " + p.string() + " are left as they are: " + reason + "\n";
  };
  // "Is a directory" is the system's own error text; the reason for the other two is not.
  EXPECT_EQ(end.report, expected(fifo, "not a regular file") +
                            expected(directory, "Is a directory") +
                            expected(device, "not a regular file"));
  // A save that put a new file in place of the old one would leave a regular file here.
  EXPECT_EQ(typeOf(fifo), S_IFIFO);
  EXPECT_EQ(typeOf(directory), S_IFDIR);
  EXPECT_EQ(typeOf(device), S_IFLNK);
  // Nor may a temporary file be left inside it.
  EXPECT_TRUE(fs::is_empty(directory));
}

// As the unprivileged user: a directory it may not write, a file it may not write, a file it
// may not read.
TEST_F(SettingsFile, PermissionsAreReportedAndNothingIsLost) {
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  const fs::path readOnly = dir_ / "read-only" / "settings";
  const fs::path unreadable = dir_ / "unreadable" / "settings";
  fs::create_directory(readOnly.parent_path());
  fs::create_directory(unreadable.parent_path());
  writeFile(readOnly, "tides = noaa\n");
  writeFile(unreadable, "tides = noaa\n");
  ::chmod(readOnly.c_str(), 0444);
  ::chmod(unreadable.c_str(), 0200);
  // Root is not held back by permission bits, so the child gives up root, and the files must then
  // belong to the user it becomes. That user may write the directories of the read-only and the
  // unreadable file, so it is the file's own mode that has to stop the change. When the test is
  // not run by root, its user owns them already.
  if (::geteuid() == 0) {
    for (const fs::path& p :
         {locked, readOnly.parent_path(), readOnly, unreadable.parent_path(), unreadable})
      ASSERT_EQ(::chown(p.c_str(), kNobodyUser, kNobodyUser), 0) << p;
  }
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

  const ChildEnd end = inChildWithAlarm(
      [&] {
        const std::string inLocked = (locked / "settings").string();
        // Four lines in a fixed order: the directory that cannot be written, the read-only file,
        // then reading and changing the unreadable one.
        return settings::changeSetting(inLocked, "tides", "noaa") + "\n" +
               settings::changeSetting(readOnly.string(), "tides", "classic") + "\n" +
               summary(settings::readSettings(unreadable.string())) + "\n" +
               settings::changeSetting(unreadable.string(), "tides", "classic") + "\n";
      },
      /*unprivileged=*/true);
  ASSERT_EQ(end.status, 0);
  const std::string u = unreadable.string();
  EXPECT_EQ(end.report, "the settings could not be saved in " + (locked / "settings").string() +
                            ": Permission denied\n"
                            "the settings could not be saved in " +
                            readOnly.string() + ": Permission denied\n" + "Permission denied|" + u +
                            ": Permission denied; no settings read from it;|-,-,-,-\n" +
                            "the settings in " + u + " are left as they are: Permission denied\n");
  EXPECT_TRUE(fs::is_empty(locked));
  EXPECT_EQ(readFile(readOnly), "tides = noaa\n");
  // Checked before the mode is widened, which an ordinary user needs in order to read the contents
  // back.
  EXPECT_EQ(modeOf(unreadable), 0200u);
  ::chmod(unreadable.c_str(), 0600);
  EXPECT_EQ(readFile(unreadable), "tides = noaa\n");
}

TEST_F(SettingsFile, TheProfilesDirectoryMustExist) {
  const std::string inMissing = (dir_ / "missing" / "settings").string();
  // For reading, a missing directory is the same as a missing file; a change reports it and does
  // not create the directory.
  EXPECT_EQ(summary(settings::readSettings(inMissing)), "||-,-,-,-");
  EXPECT_EQ(settings::changeSetting(inMissing, "tides", "noaa"),
            "the settings could not be saved in " + inMissing + ": No such file or directory");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SettingsFile, ASymbolicLinkKeepsPointingAtTheFileItNames) {
  fs::create_directory(dir_ / "real");
  const fs::path target = dir_ / "real" / "mine";
  writeFile(target, "# shared\n");
  fs::create_symlink(target, path_);
  EXPECT_EQ(settings::changeSetting(path_, "calendar", "plain"), "");
  // Renaming a new file onto path_ would replace the link itself and leave the target with its old
  // text, so the save has to act on the file the link names.
  EXPECT_EQ(typeOf(path_), S_IFLNK);
  EXPECT_EQ(readFile(target), "# shared\ncalendar = plain\n");
}

TEST_F(SettingsFile, AResetRemovesTheFileAndAMissingOneIsNoError) {
  writeFile(path_, "tides = noaa\n");
  EXPECT_EQ(settings::removeSettings(path_), "");
  // symlink_status looks at the name without following it, so a link left behind would count even
  // if its target were gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path_)));
  EXPECT_EQ(settings::removeSettings(path_), "");
  EXPECT_EQ(settings::removeSettings((dir_ / "missing" / "settings").string()), "");

  // A link goes, what it points at stays.
  const fs::path target = dir_ / "kept";
  writeFile(target, "tides = noaa\n");
  fs::create_symlink(target, path_);
  EXPECT_EQ(settings::removeSettings(path_), "");
  EXPECT_FALSE(fs::exists(fs::symlink_status(path_)));
  EXPECT_EQ(readFile(target), "tides = noaa\n");

  // The link removed above has freed the name. The directory is empty, and fs::remove would delete
  // an empty directory, so the refusal has to be the function's own doing.
  fs::create_directory(path_);
  EXPECT_EQ(settings::removeSettings(path_),
            "the settings file " + path_ + " could not be removed: Is a directory");
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsFile, AResetInADirectoryThatCannotBeWrittenIsReported) {
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "settings";
  writeFile(file, "tides = noaa\n");
  if (::geteuid() == 0) {
    // Removing a name takes write permission on its directory, not on the file, so just the
    // directory changes owner.
    ASSERT_EQ(::chown(locked.c_str(), kNobodyUser, kNobodyUser), 0);
  }
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const ChildEnd end = inChildWithAlarm([&] { return settings::removeSettings(file.string()); },
                                        /*unprivileged=*/true);
  ASSERT_EQ(end.status, 0);
  EXPECT_EQ(end.report,
            "the settings file " + file.string() + " could not be removed: Permission denied");
  // Mode 0555 still lets the directory be searched, so the file can be read back without unlocking
  // it.
  EXPECT_EQ(readFile(file), "tides = noaa\n");
}

}  // namespace
