#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/Files.h"
#include "host/WebOpener.h"

namespace host {

std::string CheckWebAddress(std::string_view text, std::string* problem) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    const bool http = text.size() > 7 && EqualsNoCase(text.substr(0, 7), "http://");
    const bool https = text.size() > 8 && EqualsNoCase(text.substr(0, 8), "https://");
    if (!http && !https) {
        if (problem) *problem = "not an http or https address";
        return {};
    }
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            if (problem) *problem = "address holds a blank or control character";
            return {};
        }
    }
    return std::string(text);
}

bool OpenWebAddress(std::string_view text, std::string* problem) {
    const std::string address = CheckWebAddress(text, problem);
    if (address.empty()) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
    // The opener may stay until the browser closes: a short-lived middle child starts it and
    // exits at once, so the opener is adopted and reaped by the system and the game never waits.
    const pid_t middle = fork();
    if (middle < 0) {
        if (problem) *problem = "cannot start xdg-open";
        return false;
    }
    if (middle == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            setsid();
            execvp(program, argv);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (problem) *problem = "cannot start xdg-open";
        return false;
    }
    return true;
}

}  // namespace host
