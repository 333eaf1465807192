#include "host/Input.h"

namespace host {
namespace {
InputDevice* s_device = nullptr;
CursorMapping s_mapping = nullptr;
}  // namespace

void SetInputDevice(InputDevice* device) { s_device = device; }
InputDevice* GetInputDevice() { return s_device; }
void SetCursorMapping(CursorMapping mapping) { s_mapping = mapping; }

bool CursorPosition(int* x, int* y) {
    int wx = 0, wy = 0;
    if (!s_device || !s_device->CursorInWindow(&wx, &wy)) return false;
    if (s_mapping) {
        s_mapping(wx, wy, x, y);
    } else {
        *x = wx;
        *y = wy;
    }
    return true;
}

}  // namespace host
