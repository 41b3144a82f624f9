// The uptime clock: duration text, the uptime trackers and the start time.
#pragma once

#include "clock/awake_clock.h"
#include "clock/duration_text.h"
#include "clock/start_time.h"
#include "clock/uptime.h"
