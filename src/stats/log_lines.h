// A session log given in parts of any size, cut into the lines its readers
// look at, in bounded memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova {

// Hands each line that holds more than blanks to `line`, without its line
// end (CR LF, a lone CR or a lone LF) and after a byte-order mark at the
// start. A line is cut to its first kLongestLine bytes (a record is some
// 60), so a log without line ends costs no more than that besides the part
// in hand. `line` returns false to stop.
class LogLines {
 public:
  static constexpr size_t kLongestLine = 64 * 1024;

  explicit LogLines(std::function<bool(std::string_view line)> line);

  // The next part of the log; a line it leaves unfinished is finished by the
  // next part or by Finish(). False once `line` has asked to stop.
  bool Add(std::string_view part);

  // The log ends here: its last line counts even without a line end.
  void Finish();

 private:
  void Line(std::string_view line);

  std::function<bool(std::string_view)> line_;
  std::string unfinished_;  // the start of a line the last part cut, at most kLongestLine bytes
  bool first_line_ = true;  // a byte-order mark may begin it
  bool stopped_ = false;
};

}  // namespace kestrova
