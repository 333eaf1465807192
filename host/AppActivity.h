#pragma once
// The application's activity as a window backend last reported it. A platform may say that the
// focus came or went more than once in a row; the window procedure takes one ActivateApp message
// per change, so a report that changes nothing posts nothing. A new window counts as active.

#include "host/Window.h"

namespace host {

class AppActivity {
  public:
    // Posts ActivateApp (wParam 1 when active, 0 when not) when `active` differs from the last
    // report.
    void SetActive(bool active, MessageSink& sink);
    bool Active() const { return m_active; }
    // Active again, as a new window is, without a message.
    void Reset() { m_active = true; }

  private:
    bool m_active = true;
};

}  // namespace host
