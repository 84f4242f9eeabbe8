#pragma once

#include <string>

#include "gamekit/pool/Pool.h"

namespace gamekit
{

/// The named pools of the run ("StoreItem", "FloatingCloud_Gems", …), made once and found by name.
class PoolManager
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// Makes a pool; a name already taken is logged and the existing pool returned.
    static Pool* AddPool(Pool::Settings settings);
    /// The pool of this name, or null (logged) when there is none.
    static Pool* GetPoolByName(const std::string& name);
    static bool HasPool(const std::string& name);
    /// Destroys a pool and its objects.
    static void DestroyPool(const std::string& name);
    /// Destroys every pool (a fresh run in the same process).
    static void DestroyAllPools();
};

} // namespace gamekit
