#include "host/null/NullWindowEvents.h"

namespace host::null {

void NullWindowEvents::Schedule(uint32_t at, Event event, uint32_t param) {
    m_events.push_back({at, event, param});
}

bool NullWindowEvents::Create(const std::string& title, bool fullscreen) {
    m_title = title;
    m_fullscreen = fullscreen;
    m_exists = true;
    m_minimised = false;
    ++m_createCount;
    return true;
}

void NullWindowEvents::Destroy() {
    m_exists = false;
}

void NullWindowEvents::Pump(uint32_t now, MessageSink& sink) {
    if (m_movePending) {
        m_movePending = false;
        PostMove(sink);
    }
    // Events are taken in the order scheduled; one that is not due yet holds back those after it.
    size_t taken = 0;
    while (taken < m_events.size() && static_cast<int32_t>(now - m_events[taken].at) >= 0) {
        const Scheduled scheduled = m_events[taken++];
        Apply(scheduled, sink);
    }
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(taken));
}

uint32_t NullWindowEvents::Wait(uint32_t now, uint32_t timeoutMs) {
    if (m_events.empty()) return timeoutMs;
    const int32_t left = static_cast<int32_t>(m_events.front().at - now);
    if (left <= 0) return 0;
    return static_cast<uint32_t>(left) < timeoutMs ? static_cast<uint32_t>(left) : timeoutMs;
}

void NullWindowEvents::Minimise() {
    ++m_minimiseCount;
    m_minimised = true;
    m_movePending = true;
}

WindowRect NullWindowEvents::ClientRectOnScreen() const {
    if (!m_exists || m_minimised) return {};
    if (m_fullscreen) return {0, 0, 800, 600};
    return {100, 100, 900, 700};
}

void NullWindowEvents::Apply(const Scheduled& scheduled, MessageSink& sink) {
    if (!m_exists) return;
    Message message;
    switch (scheduled.event) {
        case Event::FocusLost:
            m_activity.SetActive(false, sink);
            break;
        case Event::FocusGained:
            m_activity.SetActive(true, sink);
            if (m_minimised) {  // the desktop restores a minimised window that it gives the focus
                m_minimised = false;
                PostMove(sink);
            }
            break;
        case Event::Minimise:
            m_minimised = true;
            PostMove(sink);
            break;
        case Event::Restore:
            m_minimised = false;
            PostMove(sink);
            break;
        case Event::Close:
            message.type = MessageType::Close;
            sink.Post(message);
            break;
        case Event::KeyDown:
        case Event::Char:
            message.type = scheduled.event == Event::KeyDown ? MessageType::KeyDown : MessageType::Char;
            message.wParam = scheduled.param;
            sink.Post(message);
            break;
    }
}

void NullWindowEvents::PostMove(MessageSink& sink) {
    Message message;
    message.type = MessageType::Move;
    sink.Post(message);
}

}  // namespace host::null
