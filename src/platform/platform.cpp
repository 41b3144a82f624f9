#include "platform/platform.h"

namespace kestrova {
namespace {
Platform* g_override = nullptr;
}  // namespace

Platform& CurrentPlatform() { return g_override ? *g_override : SystemPlatform(); }

void SetPlatformForTesting(Platform* platform) { g_override = platform; }

}  // namespace kestrova
