// The log survives the program being killed at any moment while it writes.
#if defined(__linux__)

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "support/files_test_support.h"

namespace kestrova {
namespace {

// Splits a log into its lines, each with its line end.
std::vector<std::string> Lines(std::string_view log) {
  std::vector<std::string> lines;
  while (!log.empty()) {
    const size_t end = log.find('\n');
    const size_t length = end == std::string_view::npos ? log.size() : end + 1;
    lines.emplace_back(log.substr(0, length));
    log.remove_prefix(length);
  }
  return lines;
}

// A whole record of the boot that started at `start`, as the writer makes it.
bool IsRecordOf(const std::string& line, DateTime start) {
  if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) return false;
  try {
    FieldReader reader(line);
    const bool same = reader.ReadDateTime() == start;
    reader.ReadDateTime();
    const std::string uptime = reader.ReadText();
    return same && uptime.size() == 11 && reader.AtEnd();
  } catch (const ConversionError&) {
    return false;
  }
}

void SleepMicroseconds(long microseconds) {
  timespec delay{0, microseconds * 1000};
  nanosleep(&delay, nullptr);
}

class LogCrashTest : public FilesTest {};

TEST_F(LogCrashTest, KilledWhileWritingTheLogKeepsEveryRecordWhole) {
  const std::string log_path = PathOf("Kestrova.log");
  // Earlier boots, with a midnight record and one of 100 days among them.
  WriteBytes(log_path,
             "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
             "#2024-03-02#,#2024-03-05#,\"03:00:00:00\"\r\n"
             "#2023-11-01 07:00:00#,#2024-02-09 09:00:00#,\"100:02:00:00\"\r\n");

  std::mt19937 random(20240310);
  CivilTime boot_time{2024, 3, 10, 9, 0, 0};
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    // Every tenth round is a new boot: its first write appends, the next
    // ones rewrite that line. The others rewrite the last line.
    if (round % 10 == 0) boot_time.day += 1;
    const DateTime start = ToDateTime(boot_time);
    const std::string before = ReadBytes(log_path);
    const std::vector<std::string> lines = Lines(before);
    // What the boot file held: the last boot's record, at most one write
    // ahead of the log, which the next start may put in the log in its stead.
    const std::string boot_file = ReadBytes(PathOf("Kestrova.boot"));
    const size_t identity_end = boot_file.find("\r\n");
    const std::string remembered =
        identity_end == std::string::npos ? "" : boot_file.substr(identity_end + 2);

    int first_write_done[2];
    ASSERT_EQ(pipe(first_write_done), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The program at work, with the real file system: one write after
      // another, the clock moving on a second each time.
      close(first_write_done[0]);
      NewProcess();
      for (int64_t second = 0; second < 100000; ++second) {
        platform_.now = ToCivilTime(start + (3600.0 + second) / 86400);
        platform_.tick_ms = (3600 + second) * 1000;
        subWriteLog();
        if (second == 0) {
          [[maybe_unused]] ssize_t written = write(first_write_done[1], "w", 1);
        }
      }
      _exit(0);
    }
    // Once the first write is done (however slow the machine is today), a
    // write takes a few milliseconds (it waits for the disk): the kill lands
    // inside or between the writes that follow.
    close(first_write_done[1]);
    char byte;
    ASSERT_EQ(read(first_write_done[0], &byte, 1), 1) << "round " << round;
    close(first_write_done[0]);
    SleepMicroseconds(std::uniform_int_distribution<long>(0, 25000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const std::string after = ReadBytes(log_path);
    const std::vector<std::string> after_lines = Lines(after);
    // Every earlier record stays byte for byte; the current boot's line is
    // either what it was or a whole new record.
    const bool has_own_line = !lines.empty() && IsRecordOf(lines.back(), start);
    const size_t kept = has_own_line ? lines.size() - 1 : lines.size();
    ASSERT_GE(after_lines.size(), kept) << "round " << round;
    for (size_t i = 0; i < kept; ++i) {
      if (i + 1 == lines.size() && after_lines[i] == remembered) continue;
      ASSERT_EQ(after_lines[i], lines[i]) << "round " << round << ", line " << i;
    }
    // The first write always landed, so the current boot has its line.
    ASSERT_EQ(after_lines.size(), kept + 1) << "round " << round << ":\n" << after;
    ASSERT_TRUE(IsRecordOf(after_lines.back(), start))
        << "round " << round << ": " << after_lines.back();
  }
}

}  // namespace
}  // namespace kestrova

#endif  // __linux__
