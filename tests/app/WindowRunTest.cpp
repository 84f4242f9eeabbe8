// The game in a real window on a virtual X display: a short game played with mouse events put into
// the window system's queue, and the frames the window drew read back. Skips when no X server can
// be started (Xvfb is installed by scripts/setup).
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/LevelController.h"
#include "game/session/GameSession.h"
#include "tests/app/VirtualDisplay.h"

namespace game
{
namespace
{

constexpr int WIDTH = 360;
constexpr int HEIGHT = 640;

class WindowRunTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (!saveDir.empty())
            std::filesystem::remove_all(saveDir);
    }

    // Share of pixels brighter than black.
    static double LitShare(const engine::Image& image)
    {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            lit += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 30 ? 1 : 0;
        return static_cast<double>(lit) / (image.pixels.size() / 4);
    }

    // Share of pixels that differ between two frames.
    static double ChangedShare(const engine::Image& a, const engine::Image& b)
    {
        std::size_t changed = 0;
        for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4)
            changed += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                                   std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
                               24
                           ? 1
                           : 0;
        return static_cast<double>(changed) / (a.pixels.size() / 4);
    }

    testing::VirtualDisplay xServer;
    std::string saveDir;
};

TEST_F(WindowRunTest, AGamePlayedWithMouseEventsIsDrawnInTheWindow)
{
    const std::string display = xServer.Name();
    if (display.empty())
        GTEST_SKIP() << "no X server could be started (is Xvfb installed? scripts/setup installs it)";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::unique_ptr<engine::GraphicsContext> context =
        engine::GraphicsContext::CreateWindow("Sinkhaven", WIDTH, HEIGHT, false);
    if (!context)
        GTEST_SKIP() << "the X server on " << display << " opens no GL window";
    engine::Renderer renderer(*context);

    saveDir =
        (std::filesystem::temp_directory_path() / ("sinkhaven-window-" + std::to_string(getpid()))).string();
    GameSession::Options options;
    options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
    options.saveDir = saveDir;
    options.headless = false;
    options.sdkPlatform = "KVDesktopSimulation"; // no advertisement boxes over the game
    GameSession session(options);
    const base::Result<> started = session.Start();
    ASSERT_TRUE(started.Ok()) << started.error;
    engine::World& world = session.GetWorld();

    // One frame as the window's run does it: the window's events, the game, the picture.
    auto frame = [&]
    {
        engine::SdlEventPump::Pump();
        session.Frame(1.0 / 60.0);
        engine::UiSystem::Of(world).SubmitTo(renderer);
        renderer.RenderFrame(&world);
        engine::Image shown = renderer.ReadScreen();
        context->Present();
        return shown;
    };
    auto frames = [&](int count)
    {
        engine::Image last;
        for (int i = 0; i < count; ++i)
            last = frame();
        return last;
    };

    const engine::Image menu = frames(90); // the loading screen has gone
    ASSERT_EQ(menu.width, WIDTH);
    EXPECT_GT(LitShare(menu), 0.9) << "the window shows a black picture";
    EXPECT_NE(LevelController::State(), LevelState::Playing);

    // A finger (the mouse) down in the middle of the screen and dragged up steers the hole.
    const glm::vec2 centre(WIDTH * 0.5f, HEIGHT * 0.55f);
    ASSERT_TRUE(engine::SdlEventPump::PushMouse(engine::SdlEventPump::MouseAction::Press, centre));
    frames(2);
    for (int step = 1; step <= 20; ++step)
    {
        engine::SdlEventPump::PushMouse(engine::SdlEventPump::MouseAction::Move,
                                        centre - glm::vec2(0.0f, 3.0f * step));
        frames(3);
    }
    const engine::Image played = frames(60);
    engine::SdlEventPump::PushMouse(engine::SdlEventPump::MouseAction::Release,
                                    centre - glm::vec2(0.0f, 60.0f));
    frames(2);

    EXPECT_EQ(LevelController::State(), LevelState::Playing) << "the mouse events did not reach the joystick";
    EXPECT_GT(LitShare(played), 0.9);
    EXPECT_GT(ChangedShare(menu, played), 0.05) << "the picture did not follow the input";
    session.Quit();
}

} // namespace
} // namespace game
