#include "host/DisplayWindow.h"

namespace host {
namespace {
DisplayWindowFactory s_factory = nullptr;
}

void SetDisplayWindowFactory(DisplayWindowFactory factory) {
    s_factory = factory;
}

std::unique_ptr<DisplayWindow> MakeDisplayWindow(const char* title, int width, int height, bool fullscreen) {
    return s_factory ? s_factory(title, width, height, fullscreen) : nullptr;
}

}  // namespace host
