// The message queue of the main window: posted messages first in, first out; platform events
// pumped from the backend whenever the queue is read; timer messages made while the queue is read
// when a timer is due, at most one pending per timer, as the original platform made them. Nothing
// here depends on a platform: the window backend brings the events, and the signal handlers of the
// POSIX backend count termination requests through RequestTermination.
#include "host/Window.h"

#include <csignal>
#include <deque>
#include <vector>

#include "host/Clock.h"

namespace host {
namespace {

struct Timer {
    uint32_t id = 0;
    uint32_t period = 0;
    uint32_t due = 0;
    TimerCallback callback = nullptr;
    bool pending = false;
};

// Bumped by signal handlers, so a plain counter of the one type a handler may write.
volatile std::sig_atomic_t s_terminationSignals = 0;

class Queue final : public MessageSink {
  public:
    void Post(const Message& message) override { messages.push_back(message); }

    std::deque<Message> messages;
    std::vector<Timer> timers;
    uint32_t nextTimerId = 1;
    WindowBackend* backend = nullptr;
    WindowHandle window = 0;
    WindowHandle lastHandle = 0;
    WindowProcedure procedure = nullptr;
    FrontRequestSource frontRequests = nullptr;
    uint32_t frontAsked = 0;  // when the source was last asked
    std::sig_atomic_t signalsSeen = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// A due timer that has no message waiting yet gets one, only when nothing else waits.
void MakeTimerMessages(Queue& q, uint32_t now) {
    if (!q.messages.empty()) return;
    for (Timer& timer : q.timers) {
        if (timer.pending || static_cast<int32_t>(now - timer.due) < 0) continue;
        timer.pending = true;
        Message tick;
        tick.type = MessageType::Timer;
        tick.wParam = timer.id;
        tick.timer = timer.callback;
        q.messages.push_back(tick);
        return;
    }
}

void Pump(Queue& q) {
    const uint32_t now = Milliseconds();
    if (q.backend) q.backend->Pump(now, q);
    // The source is asked at most every 50 ms, which a player does not notice. A request is taken
    // whether or not there is a window to show: one made later comes up in front anyway.
    if (q.frontRequests && now - q.frontAsked >= 50) {
        q.frontAsked = now;
        if (q.frontRequests() && q.window && q.backend) q.backend->BringToFront();
    }
    if (q.window && q.signalsSeen != s_terminationSignals) {
        q.signalsSeen = s_terminationSignals;
        Message close;
        close.type = MessageType::Close;
        q.messages.push_back(close);
    }
    MakeTimerMessages(q, now);
}

// Milliseconds until the next timer is due without a pending message, or the limit.
uint32_t UntilNextTimer(const Queue& q, uint32_t now, uint32_t limit) {
    uint32_t wait = limit;
    for (const Timer& timer : q.timers) {
        if (timer.pending) continue;
        const int32_t left = static_cast<int32_t>(timer.due - now);
        const uint32_t untilDue = left > 0 ? static_cast<uint32_t>(left) : 0;
        if (untilDue < wait) wait = untilDue;
    }
    return wait;
}

}  // namespace

void SetWindowBackend(WindowBackend* backend) {
    TheQueue().backend = backend;
}
WindowBackend* GetWindowBackend() {
    return TheQueue().backend;
}

bool OpenWindowSystem(std::string* problem) {
    WindowBackend* backend = TheQueue().backend;
    if (backend) return backend->Open(problem);
    if (problem) *problem = "no window system";
    return false;
}

void SetFrontRequestSource(FrontRequestSource source) {
    Queue& q = TheQueue();
    q.frontRequests = source;
    q.frontAsked = Milliseconds() - 50;  // asked at the next pump
}

WindowHandle CreateMainWindow(const std::string& title, bool fullscreen, WindowProcedure procedure) {
    Queue& q = TheQueue();
    if (!q.backend || q.window) return 0;
    if (!q.backend->Create(title, fullscreen)) return 0;
    q.window = ++q.lastHandle;
    q.procedure = procedure;
    return q.window;
}

void DestroyMainWindow(WindowHandle window) {
    Queue& q = TheQueue();
    if (!window || window != q.window) return;
    Message destroy;
    destroy.type = MessageType::Destroy;
    if (q.procedure) q.procedure(window, destroy);
    if (q.backend) q.backend->Destroy();
    q.window = 0;
}

WindowHandle MainWindowHandle() {
    return TheQueue().window;
}

bool PeekMessage(Message* message) {
    Queue& q = TheQueue();
    Pump(q);
    if (q.messages.empty()) return false;
    *message = q.messages.front();
    return true;
}

bool GetMessage(Message* message) {
    Queue& q = TheQueue();
    while (!PeekMessage(message)) WaitMessage();
    q.messages.pop_front();
    if (message->type == MessageType::Timer) {
        for (Timer& timer : q.timers) {
            if (timer.id != message->wParam) continue;
            timer.pending = false;
            timer.due = Milliseconds() + timer.period;
        }
    }
    return message->type != MessageType::Quit;
}

int64_t DispatchMessage(const Message& message) {
    Queue& q = TheQueue();
    if (message.type == MessageType::Timer) {
        if (message.timer) message.timer(static_cast<uint32_t>(message.wParam));
        return 0;
    }
    if (q.procedure) return q.procedure(q.window, message);
    return DefaultWindowProcedure(q.window, message);
}

int64_t DefaultWindowProcedure(WindowHandle window, const Message& message) {
    if (message.type == MessageType::Close) DestroyMainWindow(window);
    return 0;
}

void WaitMessage(uint32_t timeoutMs) {
    Queue& q = TheQueue();
    const uint32_t start = Milliseconds();
    for (;;) {
        Pump(q);
        if (!q.messages.empty()) return;
        const uint32_t now = Milliseconds();
        const uint32_t spent = now - start;
        if (timeoutMs != kWaitForever && spent >= timeoutMs) return;
        // Without any timer or limit, wait in slices so that a termination signal is seen.
        uint32_t slice = timeoutMs == kWaitForever ? 50u : timeoutMs - spent;
        slice = UntilNextTimer(q, now, slice);
        if (slice == 0) continue;
        const uint32_t rest = q.backend ? q.backend->Wait(now, slice) : slice;
        if (rest) SleepMilliseconds(rest);
    }
}

void PostMessage(const Message& message) {
    TheQueue().messages.push_back(message);
}

void PostQuitMessage(int32_t exitCode) {
    Message quit;
    quit.type = MessageType::Quit;
    quit.wParam = static_cast<uint32_t>(exitCode);
    PostMessage(quit);
}

uint32_t SetTimer(uint32_t periodMs, TimerCallback callback) {
    Queue& q = TheQueue();
    if (periodMs == 0) return 0;
    Timer timer;
    timer.id = q.nextTimerId++;
    timer.period = periodMs;
    timer.due = Milliseconds() + periodMs;
    timer.callback = callback;
    q.timers.push_back(timer);
    return timer.id;
}

void KillTimer(uint32_t timerId) {
    Queue& q = TheQueue();
    std::erase_if(q.timers, [timerId](const Timer& timer) { return timer.id == timerId; });
    std::erase_if(q.messages, [timerId](const Message& message) {
        return message.type == MessageType::Timer && message.wParam == timerId;
    });
}

void SetCursorVisible(bool visible) {
    if (WindowBackend* backend = TheQueue().backend) backend->ShowCursor(visible);
}

void MinimiseWindow(WindowHandle window) {
    Queue& q = TheQueue();
    if (q.backend && window && window == q.window) q.backend->Minimise();
}

void FocusWindow(WindowHandle window) {
    Queue& q = TheQueue();
    if (q.backend && window && window == q.window) q.backend->Focus();
}

WindowRect ClientRectOnScreen(WindowHandle window) {
    Queue& q = TheQueue();
    if (!q.backend || !window || window != q.window) return {};
    return q.backend->ClientRectOnScreen();
}

void RequestTermination() {
    s_terminationSignals = s_terminationSignals + 1;
}

bool TerminationRequested() {
    return TheQueue().signalsSeen != s_terminationSignals;
}

void ResetWindowSystemForTest() {
    Queue& q = TheQueue();
    if (q.window && q.backend) q.backend->Destroy();
    q.messages.clear();
    q.timers.clear();
    q.window = 0;
    q.procedure = nullptr;
    q.frontRequests = nullptr;
    q.signalsSeen = s_terminationSignals;
}

}  // namespace host
