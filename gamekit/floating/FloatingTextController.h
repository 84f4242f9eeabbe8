#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

class FloatingTextBehavior;

/// The floating-text spawner: kinds of floating text by name ("Income"), each a pool of copies of a
/// template carrying a FloatingTextBehavior, spawned by the kind's hash. The component sits on the
/// game's script holder; `container` names the canvas element the texts are put under.
///
///     static const int INCOME = FloatingTextController::StringToHash("Income");
///     FloatingTextController::SpawnFloatingText(INCOME, "+12", position, cameraRotation, 1.0f);
class FloatingTextController : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// One kind of floating text.
    struct FloatingTextCase
    {
        std::string name;
        std::string templatePath; ///< resource path of the template
        int poolSize = 10;
    };
    std::vector<FloatingTextCase> cases;
    /// Path of the scene object the texts go under (a canvas element); empty: roots.
    std::string container;

    /// Makes a pool per kind ("FloatingText_" + name). A name given twice is logged; the first counts.
    void Init();

    /// The key of a kind name: a 32-bit FNV-1a hash, the same in every run.
    static std::int32_t StringToHash(const std::string& name);
    /// Shows a text of a kind at a world position, facing along the rotation, at a scale. Null (logged)
    /// when the kind is unknown.
    static FloatingTextBehavior* SpawnFloatingText(std::int32_t hash, const std::string& text,
                                                   const glm::vec3& position, const glm::quat& rotation,
                                                   float scale);
    /// Forgets the kinds (their pools stay with the pool manager).
    static void Release();

    /// Reads "cases": [{"name", "template", "poolSize"}], "container".
    static void ReadFields(FloatingTextController& controller, base::FieldReader& fields);
};

} // namespace gamekit
