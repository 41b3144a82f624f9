// The claim to be the one running copy on POSIX systems: one lock that every
// process which may write the program's files contends for, whoever made it.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kestrova::posix {

// Claims the one-copy lock for this user and for the program files in
// `data_folder`. See Platform::ClaimSingleInstance.
ClaimResult ClaimSingleInstance(const std::string& data_folder);

// The claim itself: the lock file "Kestrova.lock" in `data_folder` (ending
// in "/"), or, where that folder takes no new file, the program's files
// there opened for writing; then the lock file `user_lock_path` (none when
// empty), taken once when it is the same file. Every lock is a write lock,
// which only a descriptor open for writing can take. kRunning when another
// process holds either; kCannotTrust when this user may write the files but
// the folder's lock is one he cannot take, or one that someone who may not
// write the files could hold. The holder of the folder's lock then removes
// the temporary files a killed writer left there.
ClaimResult ClaimLocks(const std::string& data_folder, const std::string& user_lock_path);

}  // namespace kestrova::posix
