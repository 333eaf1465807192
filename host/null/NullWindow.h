#pragma once
// A window without a screen, for tests: it keeps a copy of what it shows, counts the pictures and
// can write what it shows to a file (binary PPM, red, green and blue per pixel). A present given a
// list of changed parts copies only those parts, as a real window shows only them; one given a
// list before any whole picture of that size was shown is refused, since a real window would show
// nothing sensible there.

#include <cstdint>
#include <string>
#include <vector>

#include "host/DisplayWindow.h"

namespace host::null {

class NullWindow final : public DisplayWindow {
  public:
    NullWindow() = default;
    NullWindow(int desktopWidth, int desktopHeight)
        : m_desktopWidth(desktopWidth), m_desktopHeight(desktopHeight) {}

    Rect ClientRect() const override { return m_clientRect; }
    void DesktopSize(int* width, int* height) const override;
    bool BeginPresentation(int width, int height) override;
    void EndPresentation() override { m_presenting = false; }
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return m_fullscreen; }
    bool Present(const Surface& picture, const ChangeList* changed) override;
    bool Repaint() override;
    std::string PresentationName() const override { return m_presenting ? "memory" : ""; }
    void ShowSystemCursor(bool show) override { m_cursorShown = show; }
    void SetIcon(const uint32_t* pixels, int width, int height) override;

    // What tests look at. FrameCount counts every Present that succeeded, empty ones too.
    int FrameCount() const { return m_frameCount; }
    // The pixels shown by all presents so far, a part listed twice counting twice, and how many
    // presents showed nothing.
    int64_t PresentedArea() const { return m_presentedArea; }
    int EmptyPresents() const { return m_emptyPresents; }
    // The parts the last present showed (the whole picture for a whole one).
    const ChangeList& LastPresented() const { return m_lastPresented; }
    int RepaintCount() const { return m_repaints; }
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    const std::vector<uint32_t>& Frame() const { return m_frame; }
    uint32_t FramePixel(int x, int y) const;
    bool IsPresenting() const { return m_presenting; }
    bool IsCursorShown() const { return m_cursorShown; }
    bool WriteFrame(const std::string& diskPath) const;
    // The icon last set: its side lengths and pixels.
    int IconWidth() const { return m_iconWidth; }
    int IconHeight() const { return m_iconHeight; }
    const std::vector<uint32_t>& Icon() const { return m_icon; }

    // What tests set: the client rectangle, and failures of the next calls.
    void SetClientRect(const Rect& rect) { m_clientRect = rect; }
    void FailBeginPresentation(bool fail) { m_failBegin = fail; }
    void FailPresent(bool fail) { m_failPresent = fail; }
    void FailFullscreen(bool fail) { m_failFullscreen = fail; }

  private:
    int m_desktopWidth = 1920;
    int m_desktopHeight = 1080;
    Rect m_clientRect{0, 0, 800, 600};
    bool m_presenting = false;
    bool m_fullscreen = false;
    bool m_cursorShown = false;
    bool m_failBegin = false;
    bool m_failPresent = false;
    bool m_failFullscreen = false;
    int m_frameCount = 0;
    int64_t m_presentedArea = 0;
    int m_emptyPresents = 0;
    ChangeList m_lastPresented;
    int m_repaints = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::vector<uint32_t> m_frame;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    std::vector<uint32_t> m_icon;
};

}  // namespace host::null
