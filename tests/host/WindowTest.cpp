#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Window.h"
#include "host/null/ManualClock.h"
#include "host/null/NullWindowEvents.h"
#include "host/sdl2/SdlWindowEvents.h"

namespace {

std::vector<host::MessageType> s_seen;
std::vector<uint32_t> s_ticks;

int64_t Record(host::WindowHandle window, const host::Message& message) {
    s_seen.push_back(message.type);
    return host::DefaultWindowProcedure(window, message);
}

void Tick(uint32_t id) {
    s_ticks.push_back(id);
}

class WindowSystem : public testing::Test {
  protected:
    void SetUp() override {
        host::ResetWindowSystemForTest();
        host::SetWindowBackend(&window);
        s_seen.clear();
        s_ticks.clear();
    }
    void TearDown() override {
        host::ResetWindowSystemForTest();
        host::SetWindowBackend(nullptr);
    }
    // Reads and dispatches every message until the queue is empty.
    void Drain() {
        host::Message message;
        while (host::PeekMessage(&message)) {
            host::GetMessage(&message);
            host::DispatchMessage(message);
        }
    }

    host::null::ScopedManualClock clock{1000};
    host::null::NullWindowEvents window;
};

TEST_F(WindowSystem, CloseRequestDestroysTheWindowThroughTheDefaultProcedure) {
    const host::WindowHandle handle = host::CreateMainWindow("Morvessa", false, Record);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(host::CreateMainWindow("again", false, Record), 0u) << "one window only";
    window.Schedule(1000, host::null::NullWindowEvents::Event::Close);
    Drain();
    EXPECT_EQ(s_seen, (std::vector{host::MessageType::Close, host::MessageType::Destroy}));
    EXPECT_FALSE(window.Exists());
    EXPECT_EQ(host::MainWindowHandle(), 0u);
}

TEST_F(WindowSystem, ActivationIsPostedOnlyWhenItChanges) {
    host::CreateMainWindow("Morvessa", true, Record);
    window.Schedule(1000,
                    host::null::NullWindowEvents::Event::FocusGained);  // a new window is active already
    window.Schedule(1005, host::null::NullWindowEvents::Event::FocusLost);
    window.Schedule(1005, host::null::NullWindowEvents::Event::FocusLost);
    window.Schedule(1010, host::null::NullWindowEvents::Event::FocusGained);
    Drain();
    EXPECT_TRUE(s_seen.empty()) << "nothing is due before its time";
    clock->Set(1010);
    host::Message message;
    std::vector<uint64_t> activity;
    while (host::PeekMessage(&message)) {
        host::GetMessage(&message);
        if (message.type == host::MessageType::ActivateApp) activity.push_back(message.wParam);
    }
    EXPECT_EQ(activity, (std::vector<uint64_t>{0, 1}));
}

TEST_F(WindowSystem, TimerTicksArriveAsMessagesOneAtATime) {
    const uint32_t id = host::SetTimer(10, Tick);
    ASSERT_NE(id, 0u);
    host::Message message;
    EXPECT_FALSE(host::PeekMessage(&message));
    clock->Advance(35);  // late: still one tick, the next one period after it is taken
    Drain();
    EXPECT_EQ(s_ticks, (std::vector<uint32_t>{id}));
    host::WaitMessage();  // sleeps on the manual clock until the next tick
    EXPECT_EQ(host::Milliseconds(), 1045u);
    Drain();
    EXPECT_EQ(s_ticks.size(), 2u);
    host::KillTimer(id);
    clock->Advance(100);
    Drain();
    EXPECT_EQ(s_ticks.size(), 2u);
}

TEST_F(WindowSystem, WaitReturnsAtAScheduledEventOrAfterItsLimit) {
    host::CreateMainWindow("Morvessa", false, Record);
    host::WaitMessage(30);
    EXPECT_EQ(host::Milliseconds(), 1030u);
    window.Schedule(1042, host::null::NullWindowEvents::Event::Minimise);
    host::WaitMessage();
    EXPECT_EQ(host::Milliseconds(), 1042u);
    Drain();
    EXPECT_EQ(s_seen, (std::vector{host::MessageType::Move}));
    EXPECT_EQ(host::ClientRectOnScreen(host::MainWindowHandle()).right, 0) << "minimised: empty";
}

TEST_F(WindowSystem, QuitMessageEndsGetMessage) {
    host::PostQuitMessage(3);
    host::Message message;
    EXPECT_FALSE(host::GetMessage(&message));
    EXPECT_EQ(message.type, host::MessageType::Quit);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowSystem, TerminationSignalBecomesACloseRequest) {
    host::InstallTerminationHandlers();
    host::CreateMainWindow("Morvessa", false, Record);
    raise(SIGTERM);
    EXPECT_TRUE(host::TerminationRequested());
    Drain();
    EXPECT_EQ(s_seen, (std::vector{host::MessageType::Close, host::MessageType::Destroy}));
    EXPECT_FALSE(host::TerminationRequested());
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

// The null window has nothing to open; without any backend there is no window system at all.
TEST_F(WindowSystem, OpensTheBackendsWindowSystem) {
    std::string problem;
    EXPECT_TRUE(host::OpenWindowSystem(&problem));
    EXPECT_EQ(problem, "");
    host::SetWindowBackend(nullptr);
    EXPECT_FALSE(host::OpenWindowSystem(&problem));
    EXPECT_NE(problem, "");
}

int s_frontRequests = 0;
bool TakeFrontRequest() {
    if (s_frontRequests == 0) return false;
    --s_frontRequests;
    return true;
}

// Another start's request brings the window to the front (for the null window, the default: the
// focus) once per request, asked for at most every 50 ms as the queue is read; one made while
// there is no window is used up.
TEST_F(WindowSystem, AFrontRequestBringsTheWindowToTheFrontOnce) {
    host::SetFrontRequestSource(TakeFrontRequest);
    s_frontRequests = 1;
    Drain();
    EXPECT_EQ(s_frontRequests, 0);
    host::CreateMainWindow("Morvessa", false, Record);
    s_frontRequests = 2;
    clock->Advance(49);
    Drain();
    EXPECT_EQ(window.FocusCalls(), 0) << "not asked again yet";
    host::WaitMessage(20);
    EXPECT_EQ(window.FocusCalls(), 1);
    clock->Advance(10);
    Drain();
    EXPECT_EQ(window.FocusCalls(), 1);
    clock->Advance(50);
    Drain();
    EXPECT_EQ(window.FocusCalls(), 2);
    clock->Advance(50);
    Drain();
    EXPECT_EQ(window.FocusCalls(), 2);
    host::ResetWindowSystemForTest();
    host::CreateMainWindow("Morvessa", false, Record);
    s_frontRequests = 1;
    clock->Advance(50);
    Drain();
    EXPECT_EQ(window.FocusCalls(), 2) << "the test's reset forgets the source";
    s_frontRequests = 0;
}

TEST(SdlWindowEvents, PumpsWithoutAWindowOfItsOwn) {
    // A driver chosen, as a driver with a display is the only kind the backend takes unchosen.
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    host::ResetWindowSystemForTest();
    host::sdl2::SdlWindowEvents sdl;
    host::SetWindowBackend(&sdl);
    ASSERT_NE(host::CreateMainWindow("Morvessa", false, Record), 0u);
    host::SetCursorVisible(false);
    host::Message message;
    host::PeekMessage(&message);
    const host::WindowRect rect = host::ClientRectOnScreen(host::MainWindowHandle());
    EXPECT_EQ(rect.right - rect.left, 800);
    host::ResetWindowSystemForTest();
    host::SetWindowBackend(nullptr);
}

}  // namespace
