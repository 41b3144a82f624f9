#include "core/program_identity.h"

#include <utility>

#include "version.h"

namespace kestrova {
namespace {

ProgramIdentity& Current() {
  static ProgramIdentity identity{kAppTitle, kVersionMajor, kVersionMinor, kVersionRevision};
  return identity;
}

}  // namespace

const ProgramIdentity& Identity() { return Current(); }

std::string VersionText() {
  const ProgramIdentity& identity = Current();
  return std::to_string(identity.major) + '.' + std::to_string(identity.minor) + '.' +
         std::to_string(identity.revision);
}

void SetIdentity(ProgramIdentity identity) { Current() = std::move(identity); }

}  // namespace kestrova
