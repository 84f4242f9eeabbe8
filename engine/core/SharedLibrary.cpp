/*
 * Ties a dlopen handle to the lifetime of one SharedLibrary object.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine
{

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error)
{
    error.clear();
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_NODELETE
    // keeps the code mapped after dlclose.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
    {
        const char* reason = dlerror();
        error = reason ? reason : name + " could not be opened";
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() { dlclose(handle); }

void* SharedLibrary::Address(const char* symbol) const { return dlsym(handle, symbol); }

} // namespace engine
