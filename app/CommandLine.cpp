/*
 * Turns the program's arguments into checked settings, or into an exit code to end with. Parse
 * lets CLI11 collect the options, with numbers and the size kept as text, then hands each given
 * text to a reader that stores a value in range or logs a refusal. Order matters: the frame rate
 * is read before a duration is turned into frames, and the screenshot's second after both, being
 * checked against them. Deployment settings are applied next, and paths are checked last.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

#include "base/Log.h"
#include "engine/render/Image.h"
#include "sdk/core/DeploymentSettings.h"

namespace
{
// Up to 40 bytes of what was typed, quoted (the log shows any that are not text as \xNN).
std::string Shown(const std::string& text)
{
    return "\"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
}

// A number in a short readable form (1e+08, not a hundred digits).
std::string Readable(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Logs the refusal and returns false, so a reader can return the call as its own result; callers
// that owe an exit code put it after a comma, which drops the false.
bool Refuse(const std::string& option, const std::string& accepts, const std::string& given)
{
    base::Log::Error("Sinkhaven: " + option + " must be " + accepts + " (got " + Shown(given) + ")");
    return false;
}

// The whole text as a finite number, or nothing (no spaces, no trailing characters, no nan or inf).
std::optional<double> Number(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and ignores the locale: in 1,5 it stops at
    // the comma, short of end, and the text is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The whole text as digits only, within `max`.
std::optional<std::uint64_t> Digits(const std::string& text, std::uint64_t max)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc() || stop != end || value > max)
        return std::nullopt;
    return value;
}

// Writes out only on success. With minIncluded false min itself is refused, which --seconds needs
// because Parse takes 0 seconds to mean that no duration was given.
bool ReadNumber(const std::string& option, const std::string& text, double min, double max, bool minIncluded,
                double& out)
{
    const std::optional<double> value = Number(text);
    if (!value || *value > max || *value < min || (!minIncluded && *value == min))
        return Refuse(option,
                      minIncluded ? "a number from " + Readable(min) + " to " + Readable(max)
                                  : "a number above " + Readable(min) + ", at most " + Readable(max),
                      text);
    out = *value;
    return true;
}

bool ReadFrames(const std::string& text, std::int64_t& out)
{
    // Whole numbers only, in digits or an exact exponent form such as 1e6.
    const std::optional<double> value = Number(text);
    // MAX_FRAMES, 1e11, is below 2^53, up to which a double holds every whole number, so the cast
    // below loses nothing: 1e6 becomes 1000000, while 1.5 differs from its floor and is refused.
    if (!value || *value < 1.0 || *value > static_cast<double>(CommandLine::MAX_FRAMES) || std::floor(*value) != *value)
        return Refuse("--frames", "a whole number from 1 to " + Readable(static_cast<double>(CommandLine::MAX_FRAMES)), text);
    out = static_cast<std::int64_t>(*value);
    return true;
}

// Stays silent on a refusal so that ReadSize can log one line with the whole size as typed.
bool ReadSide(const std::string& text, int& out)
{
    const std::optional<std::uint64_t> value = Digits(text, CommandLine::MAX_SIDE);
    if (!value || *value < static_cast<std::uint64_t>(CommandLine::MIN_SIDE))
        return false;
    out = static_cast<int>(*value);
    return true;
}

bool ReadSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x, so 720x1280x2 leaves 1280x2 as the height, which Digits refuses.
    // width may already be set by then, so both sides count only after a true result.
    const std::size_t x = text.find('x');
    if (x != std::string::npos && ReadSide(text.substr(0, x), width) && ReadSide(text.substr(x + 1), height))
        return true;
    return Refuse("--size", "WIDTHxHEIGHT, each " + std::to_string(CommandLine::MIN_SIDE) + " to " +
                                std::to_string(CommandLine::MAX_SIDE) + " pixels, such as 720x1280",
                  text);
}
} // namespace

std::int64_t CommandLine::FramesOf(double seconds, double fps)
{
    // At 60 fps, 2.5 s gives 150 frames, while 0.001 s gives 0.06, which rounds to 0 and is raised
    // to 1 below. The largest accepted inputs, 1e8 s at 1000 fps, give 1e11, well within 64 bits.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * fps));
    return seconds > 0.0 ? std::max<std::int64_t>(frames, 1) : 0;
}

std::int64_t CommandLine::HeadlessFrames() const
{
    // A given length comes first. Otherwise --at 2.5 at 60 fps runs 150 + 2 = 152 frames, and
    // without --at the run takes 3600 frames at that rate.
    if (frames > 0)
        return frames;
    // Up to the screenshot's frame and one more, so the frame at that second is drawn.
    return at >= 0.0 ? FramesOf(at, fps) + 2 : FramesOf(60.0, fps);
}

int CommandLine::Parse(int argc, const char* const* argv)
{
    CLI::App cli{"Sinkhaven"};
    // Numbers are bound as text so that the readers above apply their own strict rules and can
    // quote what was typed.
    std::string secondsText;
    std::string framesText;
    std::string fpsText;
    std::string seedText;
    std::string atText;
    // Passes through ReadSize like a typed size, so it must stay valid, and it replaces the
    // header's defaults for width and height.
    std::string sizeText = "720x1280";
    cli.add_flag("--headless", headless, "Run without a window, on a fixed time step");
    cli.add_option("--seconds", secondsText, "Stop after this much game time (rounded to whole frames, at least one)");
    cli.add_option("--frames", framesText, "Stop after this many frames");
    cli.add_option("--fps", fpsText, "Frames per second of the fixed time step, 1 to 1000");
    cli.add_option("--seed", seedText, "Seed of the random generators, 0 to 18446744073709551615");
    cli.add_option("--save-dir", saveDir, "Folder of everything the game persists (a fresh one is a fresh install)");
    cli.add_option("--data", dataDir, "Folder of the authored data");
    cli.add_option("--events", events, "Write the game's events as JSON Lines to FILE, or - for the standard output");
    cli.add_option("--script", script, "Play the timed inputs of a JSON Lines FILE");
    cli.add_flag("--autoplay", autoplay, "Let the game play itself, level after level");
    cli.add_flag("--dev-panels", devPanels, "Open the developer test panels over the game");
    cli.add_flag("--stats", stats, "Print frame-time percentiles and the real-time factor at the end");
    cli.add_option("--screenshot", screenshot, "Save what the screen shows as .png or .jpg/.jpeg (headless)");
    cli.add_option("--at", atText, "Game second of the screenshot (default: the end of the run)");
    cli.add_option("--size", sizeText, "Screen size in pixels, WIDTHxHEIGHT");
    cli.add_option("--config", config,
                   "Deployment settings FILE: server addresses and application keys (default: $SINKHAVEN_CONFIG)");
    cli.add_option("--scene", scene, "The scene to open: main (the game) or playground")
        ->check(CLI::IsMember({"main", "playground"}));
    cli.add_option("--shadows", shadows, "Shadows for this run: map (the sun's), blob (cheap) or off (default: the setting)")
        ->check(CLI::IsMember({"map", "blob", "off"}));
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help prints and succeeds; every other refusal is a bad command line.
        return cli.exit(error) == 0 ? 0 : EXIT_BAD_INPUT;
    }
    double seconds = 0.0;
    // Must come before the call of FramesOf: --seconds 2 --fps 30 means 60 frames, not the 120 of
    // the default rate.
    if (!fpsText.empty() && !ReadNumber("--fps", fpsText, MIN_FPS, MAX_FPS, true, fps))
        return EXIT_BAD_INPUT;
    if (!secondsText.empty() && !ReadNumber("--seconds", secondsText, 0.0, MAX_SECONDS, false, seconds))
        return EXIT_BAD_INPUT;
    if (!framesText.empty() && !ReadFrames(framesText, frames))
        return EXIT_BAD_INPUT;
    // --seconds wins over --frames.
    if (seconds > 0.0)
        frames = FramesOf(seconds, fps);
    if (!seedText.empty())
    {
        const std::optional<std::uint64_t> value = Digits(seedText, UINT64_MAX);
        if (!value)
            return Refuse("--seed", "a whole number from 0 to 18446744073709551615 in digits", seedText), EXIT_BAD_INPUT;
        seed = *value;
    }
    if (!ReadSize(sizeText, width, height))
        return EXIT_BAD_INPUT;
    if (!atText.empty() && !ReadAt(atText))
        return EXIT_BAD_INPUT;
    if (!ApplyConfig())
        return EXIT_BAD_INPUT;
    return CheckFiles();
}

// A path from --config wins; the environment is asked only without one, and its answer is kept in
// config. Having no path at all counts as success.
bool CommandLine::ApplyConfig()
{
    if (config.empty())
        if (const char* fromEnvironment = std::getenv("SINKHAVEN_CONFIG"))
            config = fromEnvironment;
    if (config.empty())
        return true;
    // Applied before anything starts: the SDK reads these settings at its start-up.
    const std::string error = KorvelSDK::DeploymentSettings::ApplyFile(config);
    if (error.empty())
        return true;
    base::Log::Error("Sinkhaven: deployment settings " + error);
    return false;
}

// Needs screenshot, fps and frames settled, so Parse calls it after reading them. With 60 frames
// at 30 fps, 2 s is frame 60 and passes, while 2.02 s rounds to 61 and is refused; with frames 0
// there is no given end to check against.
bool CommandLine::ReadAt(const std::string& text)
{
    if (!ReadNumber("--at", text, 0.0, MAX_SECONDS, true, at))
        return false;
    if (screenshot.empty())
        return Refuse("--at", "given with --screenshot", text);
    // The shot is taken on the frame nearest to its second, which must be one the run reaches.
    if (frames > 0 && FramesOf(at, fps) > frames)
        return Refuse("--at", "within the run, from 0 to " + Readable(static_cast<double>(frames) / fps) + " s", text);
    return true;
}

int CommandLine::CheckFiles() const
{
    namespace fs = std::filesystem;
    // Given an error code, is_directory returns false instead of throwing, so a script or event
    // path that does not exist passes here, while a missing data folder is refused.
    std::error_code error;
    if (!screenshot.empty() && !engine::Image::FormatOf(screenshot))
        return Refuse("--screenshot", "a file name ending in .png, .jpg or .jpeg", screenshot), EXIT_BAD_INPUT;
    if (!script.empty() && fs::is_directory(script, error))
        return Refuse("--script", "a file of timed inputs, not a folder", script), EXIT_BAD_INPUT;
    if (!events.empty() && events != "-" && fs::is_directory(events, error))
        return Refuse("--events", "a file or -, not a folder", events), EXIT_BAD_INPUT;
    // A data folder that is not there is data the game cannot use, as a broken file in it would be.
    if (!dataDir.empty() && !fs::is_directory(dataDir, error))
    {
        base::Log::Error("Sinkhaven: the data folder " + Shown(dataDir) + " does not exist or is not a folder");
        return EXIT_GAME_FAILED;
    }
    return -1;
}
