// What every child process of the programs (shells, batch files, print commands) starts with: no
// blocked signals and the default action for the signals a program may have changed, so that
// Ctrl-C and a closed pipe work in the child as they would from a plain shell; and the user's own
// group, never the group of the set-group-id installation (the exec of a plain program then drops
// the saved group too), so that nothing the user runs can write the data files directly.
#pragma once

#include <signal.h>
#include <spawn.h>

#include <initializer_list>

namespace platform {

// Initialises attributes (the caller destroys them with posix_spawnattr_destroy).
inline void InitChildAttributes(posix_spawnattr_t* attributes) {
  posix_spawnattr_init(attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    sigaddset(&defaults, s);
  }
  posix_spawnattr_setsigmask(attributes, &none);
  posix_spawnattr_setsigdefault(attributes, &defaults);
  posix_spawnattr_setflags(attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_RESETIDS);
}

}  // namespace platform
