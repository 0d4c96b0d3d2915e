/*
 * Checks the mapping of DOS paths with tables of accepted and refused names, then opens a real
 * file through it. The table tests hand their own DriveMap to MapDosPath and leave the
 * process-wide map alone. The last test installs a map with SetDriveMap, goes through HostPath,
 * and puts an empty map back because that state outlives the test.
 */
#include "platform/host_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/shared_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// One root lacks the final slash and the other has it, so both ways of joining are covered.
// Setting 'c' and looking up "C:" covers the folding of the letter.
DriveMap Drives() {
  DriveMap drives;
  drives.Set('F', "/srv/kestovan/f");
  drives.Set('c', "/home/acct/c/");
  return drives;
}

TEST(HostPath, MapsDriveAndDirectorySettingsToHostPaths) {
  struct Case {
    const char* dos;
    const char* host;
  } const cases[] = {
      {"F:\\ACCTS\\ARTERM.RND", "/srv/kestovan/f/ACCTS/ARTERM.RND"},
      {"f:\\ACCTS\\arterm.rnd", "/srv/kestovan/f/ACCTS/ARTERM.RND"},  // drive letter either case
      {"F:ACCTS\\ARTERM.RND", "/srv/kestovan/f/ACCTS/ARTERM.RND"},    // drive's working dir = root
      {"F:ARTERM.RND", "/srv/kestovan/f/ARTERM.RND"},                 // empty directory
      {"F:\\ARTERM.RND", "/srv/kestovan/f/ARTERM.RND"},
      {"C:\\DATA\\SUB\\arcusts.rnd", "/home/acct/c/DATA/SUB/ARCUSTS.RND"},
      {"ARTERM.RND", "ARTERM.RND"},                   // no drive: the working directory
      {"\\ACCTS\\X.RND", "ACCTS/X.RND"},              // never the host's root
      {"accts\\crcpiv12.new", "accts/CRCPIV12.NEW"},  // directories keep their case
      {"F:\\ACCTS   \\ARTERM.RND", "/srv/kestovan/f/ACCTS/ARTERM.RND"},  // blank-padded setting
      {"F:   ARTERM.RND", "/srv/kestovan/f/ARTERM.RND"},                 // an all-blank directory
      {"F:\\ACCTS\\\\ARTERM.RND", "/srv/kestovan/f/ACCTS/ARTERM.RND"},
      {"F:\\A.B\\X..RND", "/srv/kestovan/f/A.B/X..RND"},  // dots inside names are names
  };
  const DriveMap drives = Drives();
  for (const Case& c : cases) {
    Result<std::string> host = MapDosPath(c.dos, drives);
    ASSERT_TRUE(host) << c.dos << ": " << host.error().detail;
    EXPECT_EQ(*host, c.host) << c.dos;
  }
}

TEST(HostPath, RefusesNamesThatCouldLeaveTheMappedDirectory) {
  // dos is a std::string here because one case has a NUL in the middle, where a char pointer would
  // end the name. Its length of 14 counts that NUL.
  struct Case {
    std::string dos;
    int error;
  } const cases[] = {
      {"F:\\..\\ETC\\PASSWD", 64},
      {"F:\\ACCTS\\..\\..\\X.RND", 64},
      {"..\\X.RND", 64},
      {"F:\\.\\X.RND", 64},
      {"F:..", 64},
      {"F:\\ACCTS\\ ..  \\X.RND", 64},  // blanks do not hide a climb
      {"F:\\ACCTS\\A/B.RND", 64},       // a host separator inside a name
      {"/etc/passwd", 64},              // an absolute host path
      {"F:/etc/passwd", 64},
      {std::string("F:\\AR\0TERM.RND", 14), 64},
      {"F:\\AR\tTERM.RND", 64},
      {"F:\\ACCTS\\C:X.RND", 64},
      {"\\\\SERVER\\SHARE\\X.RND", 64},
      {"F:\\ACCTS\\", 64},  // no file name
      {"", 64},
      {"1:\\X.RND", 64},
      {"G:\\ACCTS\\ARTERM.RND", 68},  // not mapped
  };
  const DriveMap drives = Drives();
  for (const Case& c : cases) {
    Result<std::string> host = MapDosPath(c.dos, drives);
    // The message is evaluated only when the assertion fails, that is, when host does hold a value
    // to print.
    ASSERT_FALSE(host) << c.dos << " gave " << *host;
    EXPECT_EQ(host.error().Number(), c.error) << c.dos;
  }
}

TEST(HostPath, SuiteDriveMapOpensTheFileInTheMappedDirectory) {
  testing_support::TempDir dir;
  // Created in upper case because directory parts keep their case, while "arterm.rnd" is
  // upper-cased on the way.
  std::filesystem::create_directory(dir.path() / "ACCTS");
  DriveMap drives;
  drives.Set('F', dir.path().string());
  SetDriveMap(drives);
  Result<std::string> host = HostPath("F:\\ACCTS\\arterm.rnd");
  ASSERT_TRUE(host);
  {
    // The inner block destroys the SharedFile before the content is read back from the directory.
    Result<SharedFile> file = SharedFile::Open(*host, 4);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(1, "TERM"));
  }
  EXPECT_EQ(dir.Read("ACCTS/ARTERM.RND"), "TERM");
  // An empty map unmaps F again, so the same path now gives 68.
  SetDriveMap(DriveMap{});
  EXPECT_EQ(HostPath("F:\\ACCTS\\ARTERM.RND").error().Number(), 68);
}

}  // namespace
}  // namespace platform
