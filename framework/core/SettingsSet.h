#pragma once

namespace KorvelFramework
{

/// The one live set of a settings class's values and the way back to their defaults. A settings class
/// derives from it and names each field as a view onto `values`, so a field read and a settings-file
/// apply see the same storage. The settings belong to the session like the services: the layer that
/// declares a settings class resets it in its shutdown.
template <class Values>
class SettingsSet
{
public:
    static inline Values values;

    /// Back to the built-in defaults (the layer's shutdown).
    static void Reset() { values = Values{}; }
};

} // namespace KorvelFramework
