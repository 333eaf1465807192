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

bool NullWindow::Present(const Surface& picture, const ChangeList* changed) {
    if (m_failPresent || !m_presenting) return false;
    const Rect whole{0, 0, picture.Width(), picture.Height()};
    if (!changed) {
        m_frameWidth = picture.Width();
        m_frameHeight = picture.Height();
        m_frame.assign(picture.Pixels(),
                       picture.Pixels() + static_cast<size_t>(m_frameWidth) * m_frameHeight);
        m_lastPresented.Clear();
        m_lastPresented.Add(whole);
        m_presentedArea += int64_t{whole.right} * whole.bottom;
    } else {
        if (m_frameWidth != picture.Width() || m_frameHeight != picture.Height()) return false;
        m_lastPresented.Clear();
        for (const Rect& listed : *changed) {
            const Rect part = Intersection(listed, whole);
            if (part.right <= part.left || part.bottom <= part.top) continue;
            for (int y = part.top; y < part.bottom; ++y)
                std::memcpy(&m_frame[static_cast<size_t>(y) * m_frameWidth + part.left],
                            picture.Row(y) + part.left, static_cast<size_t>(part.right - part.left) * 4);
            m_lastPresented.Add(part);
            m_presentedArea += int64_t{part.right - part.left} * (part.bottom - part.top);
        }
        if (m_lastPresented.Empty()) ++m_emptyPresents;
    }
    ++m_frameCount;
    return true;
}

bool NullWindow::Repaint() {
    if (!m_presenting || m_frame.empty()) return false;
    ++m_repaints;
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
