// Our texts break lines with CR LF, as the files and the Win32 controls do;
// toolkits that want LF alone get them through this.
#pragma once

#include <string>
#include <string_view>

namespace kestrova::gui {

// `text` with each CR LF, and each CR on its own, as one LF.
std::string LineFeedsOnly(std::string_view text);

}  // namespace kestrova::gui
