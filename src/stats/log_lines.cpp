// Lines of a log that comes in parts.
#include "stats/log_lines.h"

#include <utility>

#include "files/file_text.h"

namespace kestrova {

LogLines::LogLines(std::function<bool(std::string_view line)> line) : line_(std::move(line)) {}

bool LogLines::Add(std::string_view part) {
  while (!stopped_ && !part.empty()) {
    const size_t part_size = part.size();
    const std::string_view piece = TakeLine(part, LineEnds::kDropped);
    const bool ended = piece.size() < part_size;
    if (unfinished_.empty() && ended) {
      Line(piece);  // the common case: the whole line lies in this part
      continue;
    }
    // A CR that ends a part and an LF that begins the next end a line and
    // an empty one, which comes to the same.
    unfinished_.append(piece.substr(0, kLongestLine - unfinished_.size()));
    if (!ended) break;
    Line(unfinished_);
    unfinished_.clear();
  }
  return !stopped_;
}

void LogLines::Finish() {
  if (!stopped_ && !unfinished_.empty()) Line(unfinished_);
  unfinished_.clear();
}

void LogLines::Line(std::string_view line) {
  // Beyond its first bytes a line holds no more of a record, and keeping no
  // more bounds the memory a log without line ends takes.
  line = line.substr(0, kLongestLine);
  if (first_line_) {
    first_line_ = false;
    line.remove_prefix(ByteOrderMarkLength(line));
  }
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  if (!line_(line)) stopped_ = true;
}

}  // namespace kestrova
