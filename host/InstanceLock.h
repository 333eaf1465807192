#pragma once
// The single-instance rule: one exclusive lock per user and name, held until the process ends.
// The lock file lies in $XDG_RUNTIME_DIR when that is a folder of the user's own that no one else
// may enter, else in "morvessa-<uid>" under the temporary folder, made with mode 0700 and used
// only when it is a real folder owned by the user (closed to others when it is not). The file is
// opened without following links, with mode 0600, and used only when it is a regular file of the
// user's, so nothing that another user plants takes the lock's place.

#include <string>
#include <string_view>

namespace host {

enum class LockResult : char { Taken = 'T', HeldElsewhere = 'H', Failed = 'F' };

// Taken when this process now holds the named lock (or held it already); HeldElsewhere when
// another process holds it; Failed, with the reason, when it cannot be taken at all.
LockResult AcquireInstanceLock(std::string_view name, std::string* problem);

// The lock file used for a name.
std::string InstanceLockPath(std::string_view name);

}  // namespace host
