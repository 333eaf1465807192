#pragma once
// A window that exists only in memory, for tests: what would come from the desktop (focus,
// minimising, closing, keys) is scheduled at clock times and becomes messages when the queue is
// pumped at or after that time. It records what the program asked of the window.

#include <cstdint>
#include <string>
#include <vector>

#include "host/AppActivity.h"
#include "host/Window.h"

namespace host::null {

class NullWindowEvents final : public WindowBackend {
  public:
    enum class Event { FocusLost, FocusGained, Minimise, Restore, Close, KeyDown, Char };

    // The event happens at clock time `at` (or at once when that has passed).
    void Schedule(uint32_t at, Event event, uint32_t param = 0);

    bool Create(const std::string& title, bool fullscreen) override;
    void Destroy() override;
    bool Exists() const override { return m_exists; }
    void Pump(uint32_t now, MessageSink& sink) override;
    uint32_t Wait(uint32_t now, uint32_t timeoutMs) override;
    void ShowCursor(bool visible) override { m_cursorVisible = visible; }
    void Minimise() override;
    void Focus() override { ++m_focusCalls; }
    WindowRect ClientRectOnScreen() const override;

    const std::string& Title() const { return m_title; }
    bool Fullscreen() const { return m_fullscreen; }
    bool CursorVisible() const { return m_cursorVisible; }
    int CreateCount() const { return m_createCount; }
    int MinimiseCount() const { return m_minimiseCount; }
    int FocusCalls() const { return m_focusCalls; }
    bool Minimised() const { return m_minimised; }

  private:
    struct Scheduled {
        uint32_t at;
        Event event;
        uint32_t param;
    };
    void Apply(const Scheduled& scheduled, MessageSink& sink);
    void PostMove(MessageSink& sink);

    std::vector<Scheduled> m_events;  // in the order scheduled
    std::string m_title;
    bool m_exists = false;
    bool m_fullscreen = false;
    bool m_cursorVisible = true;
    AppActivity m_activity;
    bool m_minimised = false;
    bool m_movePending = false;  // a minimise asked by the program shows up as a move
    int m_createCount = 0;
    int m_minimiseCount = 0;
    int m_focusCalls = 0;
};

}  // namespace host::null
