#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine
{

/// A colour ramp over 0..1: colour keys and alpha keys, blended linearly between keys and held
/// beyond the first and last. The hole's skin is a gradient sampled into a 1 × 100 texture.
class Gradient
{
public:
    struct ColorKey
    {
        float time;
        glm::vec3 color;
    };
    struct AlphaKey
    {
        float time;
        float alpha;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas = {});

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& GetColorKeys() const { return colorKeys; }
    const std::vector<AlphaKey>& GetAlphaKeys() const { return alphaKeys; }
    glm::vec4 Evaluate(float time) const;

private:
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

} // namespace engine
