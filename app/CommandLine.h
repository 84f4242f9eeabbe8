#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The executable's command line (docs/headless.md): every option read strictly and checked before
/// anything runs, so a refusal is one line naming the option, what it accepts and what it got, and the
/// exit code tells a bad command line (2) from data that cannot be used (3).
class CommandLine
{
public:
    // Exit codes of a run: tools tell a bad command line from a game that could not start.
    static constexpr int EXIT_BAD_INPUT = 2;
    static constexpr int EXIT_GAME_FAILED = 3;
    static constexpr int EXIT_SCREENSHOT_FAILED = 4;
    static constexpr int EXIT_PROGRESS_LOST = 5;

    // Bounds of the numbers: far beyond any real run, near enough that frames and seconds stay exact.
    static constexpr double MAX_SECONDS = 1e8;
    static constexpr std::int64_t MAX_FRAMES = 100'000'000'000;
    static constexpr double MIN_FPS = 1.0;
    static constexpr double MAX_FPS = 1000.0;
    static constexpr int MIN_SIDE = 16;
    static constexpr int MAX_SIDE = 8192;

    bool headless = false;
    /// Frames of a fixed-step run, 0 when neither --seconds nor --frames was given.
    std::int64_t frames = 0;
    double fps = 60.0;
    std::uint64_t seed = 1;
    std::string saveDir;
    std::string dataDir;
    std::string events;
    std::string script;
    bool autoplay = false;
    /// Opens the developer test panels (devtools/); without it no panel object exists.
    bool devPanels = false;
    bool stats = false;
    std::string screenshot;
    /// The scene to open: "main" (the game) or "playground" (docs/playground.md).
    std::string scene = "main";
    /// Shadows fixed for the run: "map" (the sun's shadow map), "blob" or "off"; empty follows the
    /// player's Shadows setting.
    std::string shadows;
    /// Game second of the screenshot, negative for the end of the run.
    double at = -1.0;
    int width = 720;
    int height = 1280;
    /// The deployment settings file (--config, else $SINKHAVEN_CONFIG); applied by Parse.
    std::string config;

    /// Reads and checks the arguments. Returns -1 to run, or the exit code to end with at once (0 after
    /// --help, EXIT_BAD_INPUT or EXIT_GAME_FAILED after a refusal, which is logged).
    int Parse(int argc, const char* const* argv);
    /// The frames a headless run takes: as given, or up to the screenshot's second, or 60 s.
    std::int64_t HeadlessFrames() const;

    /// Frames of a duration at a rate: rounded to the nearest frame, at least one for any positive time.
    static std::int64_t FramesOf(double seconds, double fps);

private:
    bool ReadAt(const std::string& text);
    /// Applies the deployment settings file, if any; false (and logged) when it cannot be used.
    bool ApplyConfig();
    int CheckFiles() const;
};
