// When the system started, as the display's tooltip and the log show it.
#pragma once

#include <functional>
#include <string>

#include "core/date_time.h"
#include "i18n/translate.h"

namespace kestrova {

// How the start-time line begins: it names the system.
#ifdef _WIN32
// TRANSLATORS: begins the line that says when the system was switched on,
// followed by a date and a time.
inline constexpr char kStartedCaption[] = TR_NOOP("Windows started: ");
#else
// TRANSLATORS: begins the line that says when the system was switched on,
// followed by a date and a time.
inline constexpr char kStartedCaption[] = TR_NOOP("System started: ");
#endif

// When the system started: the local wall time at the boot instant (the
// system clock's instant now less the uptime), so a daylight-saving change
// while the program runs does not move it. Also shows it (ShowStartTime).
DateTime WindowsStarted();

// Hands the start-time line, "<system> started: <short date>  <long time>",
// to the start-time sink.
void ShowStartTime(DateTime start);

// Where WindowsStarted sends its line (the main display's tooltip). The
// window code connects it; until then the line goes nowhere.
void SetStartTimeSink(std::function<void(const std::string&)> sink);

}  // namespace kestrova
