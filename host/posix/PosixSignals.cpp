// SIGINT and SIGTERM as termination requests of the message queue. The handler only counts; the
// queue turns the count into a close request on the program's one thread.
#include <signal.h>

#include "host/Window.h"

namespace host {
namespace {

void OnTerminationSignal(int) {
    RequestTermination();
}

}  // namespace

void InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace host
