#include "boots/system_event_log.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestrova {
namespace {

void AppendWide(std::vector<unsigned char>& bytes, const std::wstring& text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.c_str());
  bytes.insert(bytes.end(), data, data + (text.size() + 1) * sizeof(wchar_t));
}

// A record laid out as the event log API returns it: the fixed part, the
// provider's and the computer's names, the insertion strings, padding to a
// whole DWORD and the record's length again. `claimed_strings` is the count
// the fixed part gives; -1 for the real one.
std::vector<unsigned char> Record(DWORD event_id, DWORD time, const std::wstring& source,
                                  const std::vector<std::wstring>& strings,
                                  int claimed_strings = -1) {
  EVENTLOGRECORD header{};
  std::vector<unsigned char> bytes(sizeof header);
  AppendWide(bytes, source);
  AppendWide(bytes, L"PC");
  header.StringOffset = static_cast<DWORD>(bytes.size());
  for (const std::wstring& text : strings) AppendWide(bytes, text);
  while (bytes.size() % sizeof(DWORD) != 0) bytes.push_back(0);
  header.Length = static_cast<DWORD>(bytes.size() + sizeof(DWORD));
  const auto* length = reinterpret_cast<const unsigned char*>(&header.Length);
  bytes.insert(bytes.end(), length, length + sizeof(DWORD));
  header.Reserved = 0x654c664c;  // "LfLe", every record's mark
  header.EventID = event_id;
  header.TimeGenerated = time;
  header.NumStrings = static_cast<WORD>(claimed_strings < 0 ? strings.size() : claimed_strings);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

TEST(SystemEventLogTest, ReadsTheNumberTimeProviderAndInsertionStringsOfEachRecord) {
  std::vector<unsigned char> log =
      Record(0x0000001B, 1709280000, L"Microsoft-Windows-Kernel-Boot", {L"0x1"});
  const size_t first_length = log.size();
  const std::vector<unsigned char> second =
      Record(0x80000432, 1709283600, L"User32",
             {L"C:\\Windows\\system32\\shutdown.exe (PC)", L"PC", L"Andere (geplant) \u00fc", L"",
              L"Neu starten", L"", L"PC\\ada"});
  log.insert(log.end(), second.begin(), second.end());

  SystemEvent event;
  ASSERT_EQ(ReadEventRecord(log.data(), log.size(), event), first_length);
  EXPECT_EQ(event.id, 27);
  EXPECT_EQ(event.time, 1709280000);
  EXPECT_EQ(event.source, "Microsoft-Windows-Kernel-Boot");
  EXPECT_EQ(event.strings, std::vector<std::string>{"0x1"});

  // The severity and customer bits are not the number; text is UTF-8.
  ASSERT_EQ(ReadEventRecord(log.data() + first_length, log.size() - first_length, event),
            second.size());
  EXPECT_EQ(event.id, 1074);
  EXPECT_EQ(event.source, "User32");
  EXPECT_EQ(event.strings, (std::vector<std::string>{"C:\\Windows\\system32\\shutdown.exe (PC)",
                                                     "PC", "Andere (geplant) \xc3\xbc", "",
                                                     "Neu starten", "", "PC\\ada"}));
}

TEST(SystemEventLogTest, NothingIsReadBeyondARecord) {
  // More strings claimed than it holds: the closing length is no string.
  const std::vector<unsigned char> short_of_strings =
      Record(41, 1709280000, L"Microsoft-Windows-Kernel-Power", {L"0"}, 5);
  SystemEvent event;
  ASSERT_EQ(ReadEventRecord(short_of_strings.data(), short_of_strings.size(), event),
            short_of_strings.size());
  EXPECT_EQ(event.strings, std::vector<std::string>{"0"});

  // A record cut short, or bytes too few for the fixed part, are none.
  EXPECT_EQ(ReadEventRecord(short_of_strings.data(), short_of_strings.size() - 1, event), 0u);
  EXPECT_EQ(ReadEventRecord(short_of_strings.data(), sizeof(EVENTLOGRECORD) - 1, event), 0u);
}

}  // namespace
}  // namespace kestrova
