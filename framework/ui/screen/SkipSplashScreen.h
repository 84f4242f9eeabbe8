#pragma once

namespace KorvelFramework
{

/// Starts the game without the platform's start-up splash screen. The engine shows none of its own, so
/// on every platform it supports Skip has nothing to stop; it stays for the start-up code that calls it.
class SkipSplashScreen
{
public:
    /// Asks the platform to stop its splash screen at once (nothing to do on this engine).
    static void Skip() {}
};

} // namespace KorvelFramework
