#pragma once

#include <memory>
#include <string>

namespace engine
{

/// A system library opened at run time instead of being linked, for what only some runs need (the
/// network, sound): a run that never needs it never maps it. Once opened it stays loaded for the rest of
/// the process, so libraries that set themselves up once per process (TLS, sound servers) do so once.
class SharedLibrary
{
public:
    /// Opens the library by file name; null, with the loader's reason in `error`, when it cannot.
    static std::unique_ptr<SharedLibrary> Open(const std::string& name, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Sets `entry` to the named function; when it is missing, says so in `error` (the first one only).
    template <class F>
    bool Find(const char* symbol, F& entry, std::string& error) const
    {
        entry = reinterpret_cast<F>(Address(symbol));
        if (!entry && error.empty())
            error = std::string("it has no ") + symbol;
        return entry != nullptr;
    }

private:
    explicit SharedLibrary(void* opened) : handle(opened) {}
    void* Address(const char* symbol) const;

    void* handle = nullptr;
};

} // namespace engine
