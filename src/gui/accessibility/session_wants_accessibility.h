// Whether the desktop session wants the program's windows on the
// accessibility bus: an assistive technology listens (or the user turned
// accessibility on). Asked once at start-up; the answer decides whether the
// bridge is loaded at all.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kestrova::gui::accessibility {

// The environment's say, before any bus is asked: NO_AT_BRIDGE=1 or
// GTK_A11Y=none turn it off; nullopt leaves it to the session bus.
std::optional<bool> EnvironmentSays(const std::function<const char*(const char*)>& get_env);

// The environment's say, else the session bus's org.a11y.Status
// IsEnabled or ScreenReaderEnabled. The bus library is loaded for the
// question only and let go again; no session bus means no.
bool SessionWantsAccessibility();

}  // namespace kestrova::gui::accessibility
