// Hands a document or a web address to the desktop, which opens it with
// whatever program is registered for it.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

// Opens `target`; an empty `target` stands for the maker's web page (the
// user guide when the build names no page) and is set to its address.
// Gives the opener's result unexamined (32 or less when nothing was
// started: nothing is shown then). An error while preparing or making the
// call shows an OK box "OpenFileOrLocation Error # <number>" with its
// description, and gives 0.
int32_t OpenFileOrLocation(std::string& target);

}  // namespace kestrova
