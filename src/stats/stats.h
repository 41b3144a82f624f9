// Report periods and the log scan.
#pragma once

#include "stats/log_file_totals.h"
#include "stats/log_scan.h"
#include "stats/report_days.h"
