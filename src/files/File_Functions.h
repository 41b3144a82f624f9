// The program's files: where they live, the session log and the settings file.
#pragma once

#include "files/app_folder.h"
#include "files/boot_info_file.h"
#include "files/session_log.h"
#include "files/settings_file.h"
