// What the Options window's link opens: the maker's web page when the build
// names one, else the user guide that comes with the program.
#pragma once

#include <string>
#include <string_view>

#include "version.h"

namespace kestrova {

// The guide's file name, the same beside the program and where it is installed.
extern const char kUserGuideName[];

// The user guide's path: beside the program (the Windows folder or zip, a
// build folder), else the installed documentation. When neither holds it,
// the place an installation would put it, so the opener names what is missing.
std::string UserGuidePath();

// The link's target: `web_page` when it is not empty, else the user guide.
std::string LinkTarget(std::string_view web_page = kMakersWebPage);

// The link's caption: the web page without its final "/", or the guide's name.
std::string LinkCaption(std::string_view web_page = kMakersWebPage);

}  // namespace kestrova
