#pragma once
// The single-instance rule: one exclusive lock per user and name, held until the process ends.
// The lock file lies in $XDG_RUNTIME_DIR, else in the temporary folder under a name holding the
// user id; it is opened without following links and with mode 0600.

#include <string>
#include <string_view>

namespace host {

// True when this process now holds the named lock (or held it already).
bool AcquireInstanceLock(std::string_view name);

// The lock file used for a name.
std::string InstanceLockPath(std::string_view name);

}  // namespace host
