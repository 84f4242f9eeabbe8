/*
 * Fills a table of OpenAL function pointers through which the audio code makes its calls. The
 * browser build takes the addresses of functions linked into the program; other builds open a
 * shared library and look each one up by name. Either way, the caller gets a complete table or
 * null, so it need not test single pointers.
 */
#include "engine/audio/OpenAlLibrary.h"

namespace engine
{
#if defined(__EMSCRIPTEN__)

// The name is not used, as there is no library to open, and `shared` stays null.
std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Open(const std::string& /*name*/, std::string& error)
{
    error.clear();
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    // The leading :: selects the global OpenAL function; without it the name would mean the member
    // being filled.
    library->alBufferData = &::alBufferData;
    library->alDeleteBuffers = &::alDeleteBuffers;
    library->alDeleteSources = &::alDeleteSources;
    library->alGenBuffers = &::alGenBuffers;
    library->alGenSources = &::alGenSources;
    library->alGetError = &::alGetError;
    library->alGetSourcei = &::alGetSourcei;
    library->alListenerf = &::alListenerf;
    library->alSourcePause = &::alSourcePause;
    library->alSourcePlay = &::alSourcePlay;
    library->alSourceStop = &::alSourceStop;
    library->alSourcef = &::alSourcef;
    library->alSourcei = &::alSourcei;
    library->alcCloseDevice = &::alcCloseDevice;
    library->alcCreateContext = &::alcCreateContext;
    library->alcDestroyContext = &::alcDestroyContext;
    library->alcMakeContextCurrent = &::alcMakeContextCurrent;
    library->alcOpenDevice = &::alcOpenDevice;
    return library;
}

OpenAlLibrary::~OpenAlLibrary() = default;

#else

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Open(const std::string& name, std::string& error)
{
    // Kept loaded once opened: the device may be opened again (tests, a changed output).
    std::unique_ptr<SharedLibrary> opened = SharedLibrary::Open(name, error);
    if (!opened)
        return nullptr;
    // Uses new because the constructor is private, which std::make_unique could not reach.
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    // `opened` is empty after this move, so the lookups below go through the library's own
    // pointer.
    library->shared = std::move(opened);
    const SharedLibrary& so = *library->shared;
    bool found = true;
    // &= does not short-circuit: the remaining lookups still run after one fails, and a single
    // failure leaves found false.
    found &= so.Find("alBufferData", library->alBufferData, error);
    found &= so.Find("alDeleteBuffers", library->alDeleteBuffers, error);
    found &= so.Find("alDeleteSources", library->alDeleteSources, error);
    found &= so.Find("alGenBuffers", library->alGenBuffers, error);
    found &= so.Find("alGenSources", library->alGenSources, error);
    found &= so.Find("alGetError", library->alGetError, error);
    found &= so.Find("alGetSourcei", library->alGetSourcei, error);
    found &= so.Find("alListenerf", library->alListenerf, error);
    found &= so.Find("alSourcePause", library->alSourcePause, error);
    found &= so.Find("alSourcePlay", library->alSourcePlay, error);
    found &= so.Find("alSourceStop", library->alSourceStop, error);
    found &= so.Find("alSourcef", library->alSourcef, error);
    found &= so.Find("alSourcei", library->alSourcei, error);
    found &= so.Find("alcCloseDevice", library->alcCloseDevice, error);
    found &= so.Find("alcCreateContext", library->alcCreateContext, error);
    found &= so.Find("alcDestroyContext", library->alcDestroyContext, error);
    found &= so.Find("alcMakeContextCurrent", library->alcMakeContextCurrent, error);
    found &= so.Find("alcOpenDevice", library->alcOpenDevice, error);
    // Returning null here also destroys the half-filled table together with its hold on the shared
    // library.
    if (!found)
        return nullptr;
    return library;
}

// Gives up `shared`, so pointers copied from the table must not be called after this. AudioDevice
// keeps its table in a State that is never destroyed.
OpenAlLibrary::~OpenAlLibrary() = default;

#endif
} // namespace engine
