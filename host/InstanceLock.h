#pragma once
// The single-instance rule: one exclusive lock per user and name, held until the process ends.
// The lock file lies in $XDG_RUNTIME_DIR when that is a folder of the user's own that no one else
// may enter, else in "morvessa-<uid>" under the temporary folder, made with mode 0700 and used
// only when it is a real folder owned by the user (closed to others when it is not). The file is
// opened without following links, with mode 0600, and used only when it is a regular file of the
// user's, so nothing that another user plants takes the lock's place. No process id is kept or
// sent anywhere.

#include <string>
#include <string_view>

namespace host {

enum class LockResult : char { Taken = 'T', HeldElsewhere = 'H', Failed = 'F' };

// Taken when this process now holds the named lock (or held it already); HeldElsewhere when
// another process holds it; Failed, with the reason, when it cannot be taken at all.
//
// The holder listens on a socket beside the lock file ("<name>.socket", mode 0600, in the same
// folder); a process that finds the lock held asks the holder through it, before HeldElsewhere
// returns, to bring its window to the front. Only connections of the same user count. A socket
// left by an earlier holder is replaced; without a channel (a path too long for a socket, or
// something else in its place) the lock works as before. The holder's message queue asks
// TakeFrontRequest for the requests as it is pumped (SetFrontRequestSource).
LockResult AcquireInstanceLock(std::string_view name, std::string* problem);

// True once for any number of requests that came since the last call; never waits.
bool TakeFrontRequest();

// The lock file used for a name.
std::string InstanceLockPath(std::string_view name);

}  // namespace host
