#pragma once

#include <string>

namespace KorvelSDK
{

/// The server's game configuration, as far as the game reads it. The online-data records fill the
/// rest of it once the SDK's start-up chain is built.
struct GameConfig
{
    /// The publication number shown on the start-up label.
    std::string isbn;
};

} // namespace KorvelSDK
