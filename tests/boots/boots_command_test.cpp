#include "boots/boots_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/File_Functions.h"
#include "support/files_test_support.h"

namespace kestrova {
namespace {

// Four boots and a damaged line; the companion knows three of them, one
// of which the program left while its system ran on, and the running one.
const char kLog[] =
    "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
    "#2024-03-05 07:00:00#,#2024-03-05 08:00:00#,\"00:01:00:00\"\r\n"
    "garbage\r\n"
    "#2024-03-07#,#2024-03-07 07:30:00#,\"00:07:30:00\"\r\n"
    "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";
const char kCompanion[] =
    "#2024-03-10 09:00:00#,boot-3,,6.1.0-18-amd64,,,0000007200,0000003600,000001,running\r\n"
    "#2024-03-01 08:00:00#,boot-1,cold,\"6.1.0,17\",poweroff,,0000030000,0000006000,000002,"
    "clean  \r\n"
    "#2024-03-05 07:00:00#,boot-2,,6.1.0-17-amd64,,,0000003600,0000000000,000000,running\r\n"
    "#2024-03-07 07:00:00#,boot-x,,,,,0000000001,0000000000,000000,clean  \r\n";

class BootsCommandTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    platform_.now = {2024, 3, 10, 12, 0, 30};
    platform_.tick_ms = (3 * 3600 + 30) * 1000;
    platform_.boot_identity = "boot-3";
    WriteBytes(PathOf("Kestrova.log"), kLog);
    // A comma in a kernel's name is written as the companion escapes it.
    std::string companion = kCompanion;
    companion.replace(companion.find("\"6.1.0,17\""), 10, "\"6.1.0%2C17\"");
    WriteBytes(PathOf("Kestrova.bootinfo"), companion);
  }

  std::string Run(BootsFormat format, const std::string& log = {}) {
    std::string out;
    std::string err;
    EXPECT_EQ(RunBoots(format, log, out, err), 0);
    EXPECT_EQ(err, "");
    return out;
  }
};

TEST_F(BootsCommandTest, JsonJoinsEachRecordWithItsCompanionLine) {
  EXPECT_EQ(Run(BootsFormat::kJson),
            "{\n"
            "  \"boots\": [\n"
            "    {\"start\": \"2024-03-01T08:00:00\", \"last_seen\": \"2024-03-01T18:00:00\", "
            "\"up_seconds\": 36000, \"awake_seconds\": 30000, \"asleep_seconds\": 6000, "
            "\"sleeps\": 2, \"ended\": \"clean\", \"boot_type\": \"cold\", "
            "\"kernel\": \"\\\"6.1.0,17\\\"\"},\n"
            // Its program ended while the system ran on: how is not known.
            "    {\"start\": \"2024-03-05T07:00:00\", \"last_seen\": \"2024-03-05T08:00:00\", "
            "\"up_seconds\": 3600, \"awake_seconds\": 3600, \"asleep_seconds\": 0, "
            "\"sleeps\": 0, \"ended\": \"unknown\", \"boot_type\": null, "
            "\"kernel\": \"6.1.0-17-amd64\"},\n"
            // A midnight start; the companion's line of another start is not its.
            "    {\"start\": \"2024-03-07T00:00:00\", \"last_seen\": \"2024-03-07T07:30:00\", "
            "\"up_seconds\": 27000, \"awake_seconds\": null, \"asleep_seconds\": null, "
            "\"sleeps\": null, \"ended\": \"unknown\", \"boot_type\": null, \"kernel\": null},\n"
            "    {\"start\": \"2024-03-10T09:00:00\", \"last_seen\": \"2024-03-10T12:00:00\", "
            "\"up_seconds\": 10800, \"awake_seconds\": 7200, \"asleep_seconds\": 3600, "
            "\"sleeps\": 1, \"ended\": \"running\", \"boot_type\": null, "
            "\"kernel\": \"6.1.0-18-amd64\"}\n"
            "  ]\n"
            "}\n");
}

TEST_F(BootsCommandTest, CsvHasAHeaderAndEmptyFieldsForWhatIsUnknown) {
  EXPECT_EQ(Run(BootsFormat::kCsv),
            "start,last_seen,up_seconds,awake_seconds,asleep_seconds,sleeps,ended,boot_type,"
            "kernel\n"
            "2024-03-01T08:00:00,2024-03-01T18:00:00,36000,30000,6000,2,clean,cold,"
            "\"\"\"6.1.0,17\"\"\"\n"
            "2024-03-05T07:00:00,2024-03-05T08:00:00,3600,3600,0,0,unknown,,6.1.0-17-amd64\n"
            "2024-03-07T00:00:00,2024-03-07T07:30:00,27000,,,,unknown,,\n"
            "2024-03-10T09:00:00,2024-03-10T12:00:00,10800,7200,3600,1,running,,6.1.0-18-amd64\n");
}

TEST_F(BootsCommandTest, TheTableForPeopleIsAlignedWithin80Characters) {
  // A long kernel name and a session of 100 days and more.
  WriteBytes(
      PathOf("Kestrova.log"),
      std::string(kLog) + "#2023-11-01 07:00:00#,#2024-02-09 09:00:00#,\"100:02:00:00\"\r\n");
  std::string companion = ReadBytes(PathOf("Kestrova.bootinfo"));
  companion += "#2023-11-01 07:00:00#,b,hibernate_resume," + std::string(60, 'k') +
               ",,,0008647200,0000000000,000000,unclean\r\n";
  WriteBytes(PathOf("Kestrova.bootinfo"), companion);
  const std::string table = Run(BootsFormat::kPlain);
  std::istringstream lines(table);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u) << table;
  EXPECT_EQ(rows[0].substr(0, 40), "Start            Last seen       Up  Awa");
  EXPECT_EQ(rows[1],
            "2024-03-01 08:00 03-01 18:00 10h00m  8h20m  1h40m      2 clean   cold \"6.1.0,17\"");
  EXPECT_EQ(rows[3], "2024-03-07 00:00 03-07 07:30  7h30m      -      -      - unknown -    -");
  EXPECT_EQ(rows[5].substr(0, 70),
            "2023-11-01 07:00 02-09 09:00   100d   100d  0h00m      0 unclean hib  ");
  EXPECT_EQ(rows[5].back(), '~');
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 80u) << row;
    // Every column where the header puts it.
    for (size_t gap : {16, 28, 35, 42, 49, 56, 64, 69}) EXPECT_EQ(row[gap], ' ') << row;
    EXPECT_NE(row[34], ' ') << row;  // the times end under "Up"
  }
}

TEST_F(BootsCommandTest, ANamedLogBringsItsOwnCompanionAndMustExist) {
  const std::string log = PathOf("old copy.log");
  WriteBytes(log, "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n");
  EXPECT_EQ(BootInfoPathFor(log), PathOf("old copy.bootinfo"));
  EXPECT_EQ(BootInfoPathFor("/a.b/log"), "/a.b/log.bootinfo");
  // No companion of its own: nothing known but the record.
  EXPECT_NE(Run(BootsFormat::kCsv, log).find("36000,,,,unknown,,\n"), std::string::npos);
  WriteBytes(PathOf("old copy.bootinfo"),
             "#2024-03-01 08:00:00#,boot-1,,,,,0000030000,0000006000,000002,unclean\r\n");
  EXPECT_NE(Run(BootsFormat::kCsv, log).find("36000,30000,6000,2,unclean,,\n"), std::string::npos);

  std::string out;
  std::string err;
  EXPECT_EQ(RunBoots(BootsFormat::kJson, PathOf("missing.log"), out, err), 1);
  EXPECT_EQ(err, "Cannot read " + PathOf("missing.log") + ".\n");
  // The program's own log missing: no boots yet.
  std::filesystem::remove(PathOf("Kestrova.log"));
  EXPECT_EQ(Run(BootsFormat::kJson), "{\n  \"boots\": []\n}\n");
}

}  // namespace
}  // namespace kestrova
