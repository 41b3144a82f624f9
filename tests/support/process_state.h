// Everything a process holds for its whole run, back to how a fresh process
// starts, so each test can begin as a new run of the program.
#pragma once

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "stats/report_days.h"

namespace kestrova {

inline void ResetProcessStateForTesting() {
  DisplayTracker = {};
  StartTracker = {};
  ReportDays = {0, 0};
  ForgetOwnLogRecord();
  ForgetOwnBootInfoLine();
  ForgetLiveBootForTesting();
}

}  // namespace kestrova
