#include "engine/audio/OpenAlLibrary.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine
{
#if defined(__EMSCRIPTEN__)

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Open(const std::string& /*name*/, std::string& error)
{
    error.clear();
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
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

namespace
{
template <class F>
bool Find(void* handle, const char* symbol, F& entry, std::string& error)
{
    entry = reinterpret_cast<F>(dlsym(handle, symbol));
    if (!entry && error.empty())
        error = std::string("it has no ") + symbol;
    return entry != nullptr;
}
} // namespace

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Open(const std::string& name, std::string& error)
{
    error.clear();
    // Kept loaded once opened: the device may be opened again (tests, a changed output).
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
    {
        const char* reason = dlerror();
        error = reason ? reason : "it could not be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    library->handle = handle;
    bool found = true;
    found &= Find(handle, "alBufferData", library->alBufferData, error);
    found &= Find(handle, "alDeleteBuffers", library->alDeleteBuffers, error);
    found &= Find(handle, "alDeleteSources", library->alDeleteSources, error);
    found &= Find(handle, "alGenBuffers", library->alGenBuffers, error);
    found &= Find(handle, "alGenSources", library->alGenSources, error);
    found &= Find(handle, "alGetError", library->alGetError, error);
    found &= Find(handle, "alGetSourcei", library->alGetSourcei, error);
    found &= Find(handle, "alListenerf", library->alListenerf, error);
    found &= Find(handle, "alSourcePause", library->alSourcePause, error);
    found &= Find(handle, "alSourcePlay", library->alSourcePlay, error);
    found &= Find(handle, "alSourceStop", library->alSourceStop, error);
    found &= Find(handle, "alSourcef", library->alSourcef, error);
    found &= Find(handle, "alSourcei", library->alSourcei, error);
    found &= Find(handle, "alcCloseDevice", library->alcCloseDevice, error);
    found &= Find(handle, "alcCreateContext", library->alcCreateContext, error);
    found &= Find(handle, "alcDestroyContext", library->alcDestroyContext, error);
    found &= Find(handle, "alcMakeContextCurrent", library->alcMakeContextCurrent, error);
    found &= Find(handle, "alcOpenDevice", library->alcOpenDevice, error);
    if (!found)
        return nullptr;
    return library;
}

OpenAlLibrary::~OpenAlLibrary()
{
    if (handle)
        dlclose(handle);
}

#endif
} // namespace engine
