#pragma once
// The main window and its message queue.
//
// The game has one window and reads everything about it through messages on its one thread:
// activation of the application (focus gained or lost), moves (a minimised window has an empty
// client area), cursor requests, key presses and typed characters (which the game swallows), the
// request to close, the window's destruction, timer ticks and the quit message. The queue is
// filled from two sources: the platform's events, which a backend (SDL, or the null backend of
// the tests) turns into messages when the queue is pumped, and the program itself (posted
// messages, timers). Timers are kept by the queue and become timer messages when they fall due,
// one at a time, while the queue is read: no thread ever runs a timer. SIGINT and SIGTERM, once
// the handlers are installed, become a close request, so a signalled program leaves through its
// normal exit steps.

#include <cstdint>
#include <string>

namespace host {

enum class MessageType : uint32_t {
    None,
    ActivateApp,  // wParam: 1 when the application became active, 0 when it lost the focus
    Move,         // the window moved, was minimised or restored
    SetCursor,    // the cursor is over the window: the procedure sets it
    Close,        // the user (or a signal) asks to close; the default procedure destroys the window
    Destroy,      // the window is being destroyed
    Timer,        // wParam: the timer's id; the message carries its callback
    Quit,         // wParam: the exit code
    KeyDown,      // wParam: the key's scan code
    Char,         // wParam: the character
};

using TimerCallback = void (*)(uint32_t timerId);

struct Message {
    MessageType type = MessageType::None;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    TimerCallback timer = nullptr;
};

// A window handle; 0 is no window.
using WindowHandle = uint32_t;

// A rectangle, right and bottom exclusive.
struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

using WindowProcedure = int64_t (*)(WindowHandle window, const Message& message);

// Where messages of the platform go when a backend is pumped.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Post(const Message& message) = 0;
};

// What a platform supplies: one window and its events.
class WindowBackend {
  public:
    virtual ~WindowBackend() = default;
    // Opens the window system, before the first window. False, with the reason for the user, when
    // there is nothing to show a window on (no display). The default has nothing to open.
    virtual bool Open(std::string* problem) {
        (void)problem;
        return true;
    }
    // Creates the window with an 800 x 600 client area, or the desktop's full screen.
    virtual bool Create(const std::string& title, bool fullscreen) = 0;
    virtual void Destroy() = 0;
    virtual bool Exists() const = 0;
    // Turns the platform's pending events into messages. Activation is posted only when the
    // application's activity changes (a new window counts as active).
    virtual void Pump(uint32_t now, MessageSink& sink) = 0;
    // Waits at most `timeoutMs` for a platform event. Returns how long the caller still has to
    // sleep: a backend that can block returns 0, one that cannot returns the time to its next
    // event or the timeout.
    virtual uint32_t Wait(uint32_t now, uint32_t timeoutMs) = 0;
    virtual void ShowCursor(bool visible) = 0;
    virtual void Minimise() = 0;
    virtual void Focus() = 0;
    // Shows the window in front of the others, restored when it is minimised, with the focus: what
    // a later start of the program asks of the running one. The default only focuses it.
    virtual void BringToFront() { Focus(); }
    // The client area in screen coordinates; empty while the window is minimised or absent.
    virtual WindowRect ClientRectOnScreen() const = 0;
};

// Chooses the backend (the program picks SDL, tests the null one); null leaves no window system.
// The backend must outlive its use.
void SetWindowBackend(WindowBackend* backend);
WindowBackend* GetWindowBackend();

// Opens the backend's window system (WindowBackend::Open) before the main window is made. False,
// with the reason, when no backend is set or it has nothing to show a window on.
bool OpenWindowSystem(std::string* problem);

// Where the queue hears that another start of the program asked for the window to come to the
// front: asked as the queue is pumped, at most every 50 ms; true once per request. While a window
// exists, a request brings it to the front (WindowBackend::BringToFront). Null: no such requests.
using FrontRequestSource = bool (*)();
void SetFrontRequestSource(FrontRequestSource source);

// Creates the window and remembers its procedure. 0 when the backend refuses or none is set.
WindowHandle CreateMainWindow(const std::string& title, bool fullscreen, WindowProcedure procedure);
// Sends the destruction message to the procedure (inside this call, as the window goes) and
// destroys the window. Pending messages of the old window stay queued.
void DestroyMainWindow(WindowHandle window);
WindowHandle MainWindowHandle();

// True when a message waits; it stays in the queue.
bool PeekMessage(Message* message);
// Takes the next message, waiting for one. False when it is the quit message.
bool GetMessage(Message* message);
// Calls the window procedure for the message (or the timer's callback).
int64_t DispatchMessage(const Message& message);
// What the procedure does with a message it does not handle: a close request destroys the window.
int64_t DefaultWindowProcedure(WindowHandle window, const Message& message);
// Returns when a message waits, or after `timeoutMs` (kWaitForever: no limit).
inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
void WaitMessage(uint32_t timeoutMs = kWaitForever);
void PostMessage(const Message& message);
void PostQuitMessage(int32_t exitCode);

// A timer of `periodMs` whose ticks arrive as timer messages. Returns its id, 0 when refused.
uint32_t SetTimer(uint32_t periodMs, TimerCallback callback);
void KillTimer(uint32_t timerId);

// The system cursor over the window.
void SetCursorVisible(bool visible);
void MinimiseWindow(WindowHandle window);
void FocusWindow(WindowHandle window);
WindowRect ClientRectOnScreen(WindowHandle window);

// SIGINT and SIGTERM become a close request of the window the next time the queue is read. The
// handlers come with the POSIX backend; the queue only counts the requests.
void InstallTerminationHandlers();
bool TerminationRequested();
// Counts one termination request; safe to call from a signal handler.
void RequestTermination();

// Empties the queue, the timers, the window state and the front requests' source (tests only).
void ResetWindowSystemForTest();

}  // namespace host
