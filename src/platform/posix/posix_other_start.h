// A second start of the program leads back to the running copy: the copy
// that holds the user's claim listens on a local socket beside the user's
// lock, and a start that finds the claim held connects to it. Only a process
// of the same user is heard, and only one of the same user is told.
#pragma once

namespace kestrova::posix {

// Listens for other starts of this user's; the listening socket, or -1 when
// none can be made. Only for the holder of the user's claim, which alone
// may replace a socket a killed copy left.
int ListenForOtherStarts();

// Takes one waiting connection from the socket ListenForOtherStarts made;
// true when it came from a process of this user's.
bool AcceptOtherStart(int listening);

// As Platform::AskRunningCopyToShow.
bool AskRunningCopyToShow();

}  // namespace kestrova::posix
