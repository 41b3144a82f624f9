#include "ui/program_identity.h"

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

void SetIdentity(ProgramIdentity identity) { Current() = std::move(identity); }

}  // namespace kestrova
