#include "host/null/NullWindow.h"

#include <cstdio>
#include <cstring>

namespace host::null {

void NullWindow::DesktopSize(int* width, int* height) const {
    if (width) *width = m_desktopWidth;
    if (height) *height = m_desktopHeight;
}

bool NullWindow::BeginPresentation(int width, int height) {
    if (m_failBegin || width <= 0 || height <= 0) return false;
    m_presenting = true;
    return true;
}

bool NullWindow::SetFullscreen(bool fullscreen) {
    if (m_failFullscreen) return false;
    m_fullscreen = fullscreen;
    return true;
}

bool NullWindow::Present(const Surface& picture) {
    if (m_failPresent || !m_presenting) return false;
    m_frameWidth = picture.Width();
    m_frameHeight = picture.Height();
    m_frame.assign(picture.Pixels(), picture.Pixels() + static_cast<size_t>(m_frameWidth) * m_frameHeight);
    ++m_frameCount;
    return true;
}

void NullWindow::SetIcon(const uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    m_iconWidth = width;
    m_iconHeight = height;
    m_icon.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
}

uint32_t NullWindow::FramePixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_frameWidth || y >= m_frameHeight) return 0;
    return m_frame[static_cast<size_t>(y) * m_frameWidth + x];
}

bool NullWindow::WriteFrame(const std::string& diskPath) const {
    std::FILE* file = std::fopen(diskPath.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fprintf(file, "P6\n%d %d\n255\n", m_frameWidth, m_frameHeight) > 0;
    std::vector<uint8_t> rgb(m_frame.size() * 3);
    for (size_t i = 0; i < m_frame.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(m_frame[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(m_frame[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(m_frame[i]);
    }
    ok = ok && std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace host::null
