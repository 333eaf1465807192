#pragma once
// Opening a web address in the user's browser. Only an http:// or https:// address is opened,
// after blanks and line ends around it are trimmed; it must hold no blank or control character.
// It is started as `xdg-open ADDRESS` directly, without a shell, in a child that is reaped.

#include <string>
#include <string_view>

namespace host {

// The trimmed address when it may be opened; otherwise empty, with the reason in `problem`.
std::string CheckWebAddress(std::string_view text, std::string* problem);

// Checks the text as above and starts the opener. False, with the reason, when refused or when
// the opener could not be started.
bool OpenWebAddress(std::string_view text, std::string* problem);

}  // namespace host
