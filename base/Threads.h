#pragma once

namespace base
{

/// Whether this build can start threads. The browser build has none: what runs on a thread of its own
/// elsewhere (the file writer, the level files read ahead) runs on the calling thread there, in the
/// same order, with the same results.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

} // namespace base
