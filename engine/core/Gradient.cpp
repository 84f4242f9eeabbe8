/*
 * Keeps colour and alpha keys in two independent lists and blends each on its own at a given time.
 * SetKeys sorts both lists, which Sample relies on when it takes the first key at or after the
 * time. Evaluate then joins the two results, with white or full opacity standing in for an empty
 * list.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace engine
{
namespace
{
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get)
{
    if (keys.empty())
        return fallback;
    if (time <= keys.front().time)
        return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (time <= keys[i].time)
        {
            const float span = keys[i].time - keys[i - 1].time;
            // Keys at 0.2 and 0.6 sampled at 0.3 give t = 0.25.
            const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}
} // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) { SetKeys(std::move(colors), std::move(alphas)); }

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
{
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    // Stable, so two keys at one time keep their given order and form a hard step from the first
    // to the second.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

glm::vec4 Gradient::Evaluate(float time) const
{
    const glm::vec3 color = Sample(colorKeys, time, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float alpha = Sample(alphaKeys, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {color, alpha};
}

} // namespace engine
