#include "platform/posix/posix_other_start.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/posix/posix_files.h"
#include "platform/posix/posix_user.h"
#include "version.h"

namespace kestrova::posix {
namespace {

// "Kestrova.socket" beside the user's lock, in a folder private to him.
// Where that path is too long for a socket's address, a name in the
// abstract namespace that carries the user's id; anyone could bind that
// one first, but the peer checks below keep the two sides to one user.
struct Address {
  sockaddr_un address{};
  socklen_t length = 0;
  bool in_file_system = false;
};

bool AddressOfUser(Address& result) {
  const std::string lock = UserLockPath();
  if (lock.empty()) return false;
  result.address.sun_family = AF_UNIX;
  const std::string path = FolderOf(lock) + kAppTitle + ".socket";
  if (path.size() < sizeof result.address.sun_path) {
    std::memcpy(result.address.sun_path, path.c_str(), path.size() + 1);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    result.in_file_system = true;
    return true;
  }
  const std::string name = std::string(kAppTitle) + ".socket." + std::to_string(::getuid());
  std::memcpy(result.address.sun_path + 1, name.data(), name.size());
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

bool PeerIsThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

int ListenForOtherStarts() {
  Address address;
  if (!AddressOfUser(address)) return -1;
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listening < 0) return -1;
  if (address.in_file_system) ::unlink(address.address.sun_path);
  if (::bind(listening, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
      ::listen(listening, 4) != 0) {
    ::close(listening);
    return -1;
  }
  return listening;
}

bool AcceptOtherStart(int listening) {
  const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return false;
  const bool ours = PeerIsThisUser(connection);
  ::close(connection);
  return ours;
}

bool AskRunningCopyToShow() {
  Address address;
  if (!AddressOfUser(address)) return false;
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return false;
  // The connection is the whole message: the running copy needs no more.
  const bool told = ::connect(connection, reinterpret_cast<const sockaddr*>(&address.address),
                              address.length) == 0 &&
                    PeerIsThisUser(connection);
  ::close(connection);
  return told;
}

}  // namespace kestrova::posix
