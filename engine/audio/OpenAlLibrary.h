#pragma once

#include <memory>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/SharedLibrary.h"

namespace engine
{

/// The sound library (OpenAL Soft) opened at run time, when a sound is first played on a machine with an
/// output, rather than loaded with the program: a run without sound (headless, a server, CI) never maps
/// it. The entry points AudioDevice and AudioSource call. The browser build links its own.
class OpenAlLibrary
{
public:
    /// The library as the system installs it.
    static constexpr const char* DEFAULT_NAME = "libopenal.so.1";

    /// Opens the library and finds its entry points; null, with the reason in `error`, when it cannot.
    static std::unique_ptr<OpenAlLibrary> Open(const std::string& name, std::string& error);
    ~OpenAlLibrary();
    OpenAlLibrary(const OpenAlLibrary&) = delete;
    OpenAlLibrary& operator=(const OpenAlLibrary&) = delete;

    decltype(&::alBufferData) alBufferData = nullptr;
    decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
    decltype(&::alDeleteSources) alDeleteSources = nullptr;
    decltype(&::alGenBuffers) alGenBuffers = nullptr;
    decltype(&::alGenSources) alGenSources = nullptr;
    decltype(&::alGetError) alGetError = nullptr;
    decltype(&::alGetSourcei) alGetSourcei = nullptr;
    decltype(&::alListenerf) alListenerf = nullptr;
    decltype(&::alSourcePause) alSourcePause = nullptr;
    decltype(&::alSourcePlay) alSourcePlay = nullptr;
    decltype(&::alSourceStop) alSourceStop = nullptr;
    decltype(&::alSourcef) alSourcef = nullptr;
    decltype(&::alSourcei) alSourcei = nullptr;
    decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
    decltype(&::alcCreateContext) alcCreateContext = nullptr;
    decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice) alcOpenDevice = nullptr;

private:
    OpenAlLibrary() = default;

    std::unique_ptr<SharedLibrary> shared; // null in the browser build
};

} // namespace engine
