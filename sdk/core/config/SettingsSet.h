#pragma once

namespace KorvelSDK
{

/// The one live set of a settings class's values and the way back to their defaults. A settings class
/// derives from it and names each field as a view onto `values`, so a field read and a settings-file
/// apply see the same storage.
template <class Values>
class SettingsSet
{
public:
    static inline Values values;

    /// Back to the built-in defaults (tests; a session that starts afresh).
    static void Reset() { values = Values{}; }
};

} // namespace KorvelSDK
