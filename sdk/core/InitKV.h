#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelSDK
{

/// Configures and starts the SDK when its scene object is created (it belongs on the game's first
/// scene, beside the game controller). When the start-up chain completes it switches vibration on,
/// unless the player switched it off before.
class InitKV : public engine::Component
{
public:
    /// The game's own reference layout (width, height), given to the framework's screens so that the
    /// SDK picks the screens of the game's orientation; none leaves the framework's setting alone. The
    /// setting is the session's: the framework's shutdown returns it to its default.
    std::optional<glm::vec2> referenceResolution;

    /// Sets the game name, the Kuaishou game version, the interstitial switch and the framework's
    /// reference resolution, then KV::Init().
    void Init();

    /// Reads "referenceResolution" ([width, height]).
    static void ReadFields(InitKV& init, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitComplete();

    engine::Subscription initComplete;
};

} // namespace KorvelSDK
