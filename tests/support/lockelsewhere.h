// The database lock as another process finds it: a process that holds the
// lock may take it again at will, so only another process can tell that a
// lock was left behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/filelock.h"

namespace testsupport {

// The status platform::lock_file(name) gets in a child process that holds
// no share of its parent's lock: 0 when it takes the lock, kIoLocked when
// another process holds it, -1 for any other outcome.
inline int lock_elsewhere(const std::string& name) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::unlock_file();
    const int status = platform::lock_file(name);
    ::_exit(status == 0 ? 0 : status == platform::kIoLocked ? 1 : 2);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  switch (WEXITSTATUS(status)) {
    case 0:
      return 0;
    case 1:
      return platform::kIoLocked;
    default:
      return -1;
  }
}

}  // namespace testsupport
