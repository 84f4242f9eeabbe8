#pragma once

#include <string>

namespace KorvelFramework
{

/// One named picture inside a sprite atlas: the atlas texture and the pixel rectangle it covers.
struct AtlasSprite
{
    std::string name;
    std::string texture;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace KorvelFramework
