// Permission tests mean nothing to root, who may write any file: run them
// as an ordinary user.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#if defined(__linux__)
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace kestrova {

// Runs `body` as an ordinary user: directly when the tests do not run as
// root, else in a child process that has become the user "nobody" (the
// folders `body` uses must let that user in). Failures inside count.
inline void AsOrdinaryUser(const std::function<void()>& body) {
#if defined(__linux__)
  if (geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      body();
      std::fflush(nullptr);
      _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "as the user nobody: see the failures above";
    return;
  }
#endif
  body();
}

}  // namespace kestrova
