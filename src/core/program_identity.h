// The program's title and version as the windows and --version show them.
// On Windows the entry point reads them from the executable's version
// resource, so they are what the system's file properties show; elsewhere,
// and whenever the resource cannot be read, they are the values compiled in.
#pragma once

#include <string>

namespace kestrova {

struct ProgramIdentity {
  std::string title;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

const ProgramIdentity& Identity();

// The version as the about line and --version show it: "1.4.2".
std::string VersionText();

// Called once by the entry point, before any window exists.
void SetIdentity(ProgramIdentity identity);

}  // namespace kestrova
