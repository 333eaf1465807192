#include "host/AppActivity.h"

namespace host {

void AppActivity::SetActive(bool active, MessageSink& sink) {
    if (active == m_active) return;
    m_active = active;
    Message message;
    message.type = MessageType::ActivateApp;
    message.wParam = active ? 1 : 0;
    sink.Post(message);
}

}  // namespace host
