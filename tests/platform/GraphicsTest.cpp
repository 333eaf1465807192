#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "host/null/NullWindow.h"
#include "platform/SurfaceList.h"

namespace {

using testing_support::LogCapture;

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &m_window)); }
    void TearDown() override { Graphics::Shutdown(); }

    LogCapture m_log;
    host::null::NullWindow m_window{1280, 1024};
};

TEST_F(GraphicsTest, InitSetsUpA32BitDisplayAndLogs) {
    EXPECT_TRUE(m_log.Contains("Graphics::Init( 800,600,32 )\nFullscreen = 0\n"));
    ASSERT_NE(nullptr, Graphics::BackBuffer);
    EXPECT_EQ(800, Graphics::BackBuffer->Width());
    EXPECT_EQ(600, Graphics::BackBuffer->Height());
    EXPECT_EQ(1, Graphics::Is32Bit);
    EXPECT_EQ(1, Graphics::Is555);  // the green mask of a 32-bit display is not 0x07E0
    EXPECT_TRUE(m_window.IsCursorShown());

    Graphics::Shutdown();
    EXPECT_EQ(nullptr, Graphics::BackBuffer);
    EXPECT_EQ(nullptr, Graphics::Device);
    Graphics::Shutdown();  // safe twice

    // A window of -1 x -1 takes the desktop's size.
    ASSERT_TRUE(Graphics::Init(-1, -1, 32, 0, &m_window));
    EXPECT_EQ(1280, Graphics::BackBuffer->Width());
    EXPECT_EQ(1024, Graphics::Height);
}

TEST_F(GraphicsTest, FailuresAreLoggedWithTheirNames) {
    Graphics::Shutdown();
    m_log.Clear();
    EXPECT_FALSE(Graphics::Init(800, 600, 32, 0, nullptr));
    EXPECT_TRUE(m_log.Contains("Error: DirectDrawCreateEx-> DDERR_NODIRECTDRAWHW\n"));

    m_window.FailFullscreen(true);
    EXPECT_TRUE(Graphics::Init(800, 600, 32, 1, &m_window));
    EXPECT_TRUE(m_log.Contains("DX Error DDERR_UNSUPPORTEDMODE at .\\Graphics->, 227\n"));
    Graphics::Shutdown();

    m_window.FailBeginPresentation(true);
    EXPECT_FALSE(Graphics::Init(800, 600, 32, 0, &m_window));
    EXPECT_TRUE(m_log.Contains("Error: SetCooperativeLevel-> DDERR_GENERIC\n"));
    m_window.FailBeginPresentation(false);

    ASSERT_TRUE(Graphics::Init(800, 600, 32, 1, &m_window));
    m_window.FailPresent(true);
    Graphics::Flip(false);
    EXPECT_TRUE(m_log.Contains("Error: DXFlip (fullscreen) DDERR_GENERIC\n"));
}

TEST_F(GraphicsTest, ColourTables) {
    Graphics::FillColorTables(0);
    EXPECT_EQ(0xF800u, Graphics::RedTo16[255]);
    EXPECT_EQ(0u, Graphics::RedTo16[7]);
    EXPECT_EQ(0x0800u, Graphics::RedTo16[8]);
    EXPECT_EQ(0x07E0u, Graphics::GreenTo16[255]);
    EXPECT_EQ(0u, Graphics::GreenTo16[3]);
    EXPECT_EQ(0x1Fu, Graphics::BlueTo16[255]);
    EXPECT_EQ(0x00F8FCF8u, Graphics::Color16To32[0xFFFF]);
    EXPECT_EQ(0x00F80000u, Graphics::Color16To32[0xF800]);
    Graphics::FillColorTables(1);
    EXPECT_EQ(0x00F8F8F8u, Graphics::Color16To32[0x7FFF]);
    EXPECT_EQ(0xF800u, Graphics::RedTo16[255]);  // the 32-to-16 tables stay 565
}

TEST_F(GraphicsTest, DXErrorNames) {
    EXPECT_STREQ("DDERR_SURFACELOST", DXErrorName(static_cast<int32_t>(0x887601C2)));
    EXPECT_STREQ("DIERR_NOTINITIALIZED", DXErrorName(static_cast<int32_t>(0x80070015)));
    EXPECT_STREQ("DDERR_NOMIPMAPHW", DXErrorName(static_cast<int32_t>(0x8876024F)));
    EXPECT_STREQ("Not defined error", DXErrorName(0x12345678));
    EXPECT_NE(nullptr, DXErrorName(0));
}

TEST_F(GraphicsTest, CreateSurfaceRefusesWiderThanTheScreenButNotTaller) {
    std::unique_ptr<Surface> surface;
    m_log.Clear();
    EXPECT_FALSE(Graphics::CreateSurface(801, 10, &surface, host::kCapsOffscreenPlain));
    EXPECT_EQ(nullptr, surface);
    EXPECT_EQ("Warning! Trying to create surface wider than screen resolution(801,10)!\n", m_log.Text());
    EXPECT_TRUE(Graphics::CreateSurface(800, 5000, &surface, host::kCapsOffscreenPlain));
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(5000, surface->Height());
    EXPECT_EQ(0u, surface->Row(4999)[799]);  // zero-initialised

    // Heights the display cannot hold are refused.
    for (int height : {0, -1, Graphics::kMaxSurfaceHeight + 1}) {
        std::unique_ptr<Surface> bad;
        EXPECT_FALSE(Graphics::CreateSurface(16, height, &bad, host::kCapsOffscreenPlain)) << height;
        EXPECT_EQ(nullptr, bad);
    }
}

TEST_F(GraphicsTest, LockGivesThePitchIn16BitUnits) {
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_TRUE(Graphics::LockSurface(Graphics::BackBuffer, &bits, &pitch));
    EXPECT_EQ(1600, pitch);
    EXPECT_EQ(Graphics::BackBuffer->Pixels(), bits);
    EXPECT_TRUE(Graphics::UnlockSurface(Graphics::BackBuffer));
}

TEST_F(GraphicsTest, FlipPresentsTheBackBufferAndTheFrameCanBeDumped) {
    Graphics::BackBuffer->Fill(0x00102030);
    Graphics::BackBuffer->Row(599)[799] = 0xFFFFFFFF;
    Graphics::Flip(false);
    ASSERT_EQ(1, m_window.FrameCount());
    EXPECT_EQ(0x00102030u, m_window.FramePixel(0, 0));
    EXPECT_EQ(0xFFFFFFFFu, m_window.FramePixel(799, 599));

    testing_support::TempDir dir;
    ASSERT_TRUE(m_window.WriteFrame((dir / "frame.ppm").string()));
    const std::string dumped = testing_support::ReadFile(dir / "frame.ppm");
    std::string expected = "P6\n800 600\n255\n";
    for (int i = 0; i < 800 * 600 - 1; ++i) expected += std::string("\x10\x20\x30", 3);
    expected += "\xFF\xFF\xFF";
    EXPECT_TRUE(dumped == expected);
}

// What a flip hands the window: everything first, then only what differs from the picture shown,
// and after an activation everything again; whatever it hands over, the window ends up showing
// the back buffer.
TEST_F(GraphicsTest, FlipsPresentOnlyWhatChanged) {
    auto sprite = host::Surface::Create(20, 10);
    sprite->Fill(0x00FF8000);
    Surface* back = Graphics::BackBuffer;
    auto shows = [&] {
        const uint32_t* pixels = Graphics::BackBuffer->Pixels();
        return m_window.Frame() == std::vector<uint32_t>(pixels, pixels + 800 * 600);
    };
    auto lastPresentedArea = [&] { return m_window.LastPresented().Area(); };

    back->Fill(0x00203040);
    back->BltFast(100, 50, sprite.get(), nullptr, 0);
    Graphics::Flip(false);
    EXPECT_EQ(lastPresentedArea(), 800 * 600) << "a new presentation starts whole";
    EXPECT_TRUE(shows());

    // Nothing written, or the same pixels written again (the layer under the sprite, the sprite):
    // nothing to show.
    Graphics::Flip(false);
    back->BltFast(100, 50, sprite.get(), nullptr, 0);
    Graphics::Flip(false);
    EXPECT_EQ(m_window.EmptyPresents(), 2);
    EXPECT_EQ(m_window.FrameCount(), 3) << "every flip is a present, an empty one too";

    // The sprite moves 30 pixels right and 4 down: its old place is uncovered where the new one
    // does not cover it, and only there and at the new place do pixels change.
    auto under = host::Surface::Create(20, 10);
    under->Fill(0x00203040);
    back->BltFast(100, 50, under.get(), nullptr, 0);
    back->BltFast(130, 54, sprite.get(), nullptr, 0);
    Graphics::Flip(false);
    EXPECT_TRUE(shows());
    EXPECT_EQ(lastPresentedArea(), 2 * 20 * 10);
    for (const Rect& part : m_window.LastPresented()) {
        const bool nearOld = part.left >= 100 && part.right <= 120 && part.top >= 50 && part.bottom <= 60;
        const bool nearNew = part.left >= 130 && part.right <= 150 && part.top >= 54 && part.bottom <= 64;
        EXPECT_TRUE(nearOld || nearNew)
            << part.left << "," << part.top << "," << part.right << "," << part.bottom;
    }

    // One pixel changed inside a wide write: only its row and column go.
    auto strip = host::Surface::Create(400, 3);
    strip->Fill(0x00203040);
    strip->Row(1)[250] = 0x00FFFFFF;
    back->BltFast(200, 300, strip.get(), nullptr, 0);
    Graphics::Flip(false);
    ASSERT_EQ(m_window.LastPresented().Count(), 1);
    const Rect one = *m_window.LastPresented().begin();
    EXPECT_EQ(one.left, 450);
    EXPECT_EQ(one.top, 301);
    EXPECT_EQ(one.right, 451);
    EXPECT_EQ(one.bottom, 302);
    EXPECT_TRUE(shows());

    // Written through a lock of a part, with the renderer's change recording off.
    void* bits = nullptr;
    int pitch = 0;
    const Rect locked{700, 500, 710, 505};
    back->RecordChanges(false);
    ASSERT_TRUE(Graphics::LockSurface(back, &bits, &pitch, &locked));
    static_cast<uint32_t*>(bits)[502 * 800 + 705] = 0x00123456;
    Graphics::UnlockSurface(back);
    Graphics::Flip(false);
    EXPECT_EQ(lastPresentedArea(), 1);
    EXPECT_TRUE(shows());

    // After an activation, and in a new presentation, the window gets the whole picture again.
    Graphics::RestoreAllSurfaces();
    Graphics::Flip(false);
    EXPECT_EQ(lastPresentedArea(), 800 * 600);
    Graphics::Flip(false);
    EXPECT_TRUE(m_window.LastPresented().Empty());
    Graphics::Shutdown();
    ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &m_window));
    Graphics::Flip(false);
    EXPECT_EQ(lastPresentedArea(), 800 * 600);
    EXPECT_TRUE(shows());

    // A present that failed leaves the window behind: the next one is whole.
    Graphics::BackBuffer->BltFast(0, 0, sprite.get(), nullptr, 0);
    m_window.FailPresent(true);
    Graphics::Flip(false);
    m_window.FailPresent(false);
    Graphics::Flip(false);
    EXPECT_EQ(lastPresentedArea(), 800 * 600);
    EXPECT_TRUE(shows());
}

TEST_F(GraphicsTest, SurfaceListNamesAreUniqueWithoutRegardToCase) {
    SurfaceList list;
    m_log.Clear();
    Surface* first = list.Create("Item", 10, 20, host::kCapsOffscreenPlain);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("Surface 'Item' [10x20] [system]\n", m_log.Text());

    m_log.Clear();
    Surface* second = list.Create("ITEM", 30, 40, host::kCapsOffscreenPlain);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("Release surface 'Item'\nSurface 'ITEM' [30x40] [system]\n", m_log.Text());
    ASSERT_EQ(1u, list.Entries().size());

    Rect rect{9, 9, 9, 9};
    EXPECT_EQ(second, list.Find("item", &rect));
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(30, rect.right);
    EXPECT_EQ(40, rect.bottom);
    Rect untouched{1, 2, 3, 4};
    EXPECT_EQ(nullptr, list.Find("other", &untouched));
    EXPECT_EQ(4, untouched.bottom);

    // A surface too wide is not listed; the warning completes the log line.
    m_log.Clear();
    EXPECT_EQ(nullptr, list.Create("wide", 900, 10, host::kCapsOffscreenPlain));
    EXPECT_EQ(
        "Surface 'wide' [900x10] Warning! Trying to create surface wider than screen resolution(900,10)!\n",
        m_log.Text());

    Surface* b = list.Create("b", 1, 1, host::kCapsOffscreenPlain);
    list.Create("c", 1, 1, host::kCapsOffscreenPlain);
    m_log.Clear();
    auto stranger = host::Surface::Create(1, 1);  // never listed
    list.Release(stranger.get());
    list.ReleaseByName("nothing");
    EXPECT_EQ("", m_log.Text());
    list.Release(b);
    EXPECT_EQ("Release surface 'b'\n", m_log.Text());
    ASSERT_EQ(2u, list.Entries().size());
    EXPECT_EQ("ITEM", list.Entries()[0].name);
    EXPECT_EQ("c", list.Entries()[1].name);

    m_log.Clear();
    list.ReleaseAll();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ("", m_log.Text());
}

}  // namespace
