/*
 * Plays a short effect for a growing hole: a ring, a circle of sparks, a sound and a vibration.
 * Play builds the pieces under one root, starts their tweens and sets endsAt; from then on
 * OnLateUpdate keeps the root on the hole and destroys it when the time is up. The pieces move in
 * local space, so they travel with the root.
 */
#include "game/hole/GrowthBurst.h"

#include <cmath>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/records/PrimitivePart.h"
#include "game/hole/PlayerGraphics.h"
#include "game/hole/PrimitivePartMesh.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"
#include "gamekit/tween/Tween.h"

namespace game
{

namespace
{

constexpr float TWO_PI = 6.28318530717958647692f;
constexpr glm::vec4 PULSE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 SPARK_COLOR{1.0f, 0.86f, 0.25f, 1.0f};

engine::SceneObject* AddLook(const char* name, engine::SceneObject& parent, std::shared_ptr<engine::Mesh> mesh)
{
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* renderer = object->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial());
    renderer->castShadows = false;
    return object;
}

std::shared_ptr<engine::Mesh> SparkMesh()
{
    PrimitivePart part;
    part.shape = PrimitiveShape::Box;
    part.scale = glm::vec3(0.35f);
    part.color = SPARK_COLOR;
    return PrimitivePartMesh::Shared({part});
}

} // namespace

GrowthBurst* GrowthBurst::Play(engine::Component& hole, float radius, float seconds, gamekit::Ease ease, int stage)
{
    engine::SceneObject* object = engine::SceneObject::Create("Growth Burst");
    object->GetTransform().SetPosition(hole.GetTransform().GetPosition());
    auto* burst = object->AddComponent<GrowthBurst>();
    burst->hole = &hole;
    // The pulse gets at least 0.3 s even when the stage changes at once, and the burst lasts as
    // long as its longer part. A growth of 0.2 s gives a 0.3 s pulse and an end after 0.6 s; one
    // of 1 s gives 1 s for both.
    const float pulseSeconds = std::max(seconds, 0.3f);
    burst->endsAt = engine::Time::GameTime() + std::max(pulseSeconds, SPARK_SECONDS);

    // The pulse: a thin bright ring on the new rim that swells out with the stage's easing and shrinks back.
    auto ring = std::make_shared<engine::Mesh>("Growth Pulse");
    PlayerGraphics::BuildRing(*ring, 1.0f, 1.08f, 1.0f, PlayerGraphics::RIM_SEGMENTS, PULSE_COLOR);
    engine::SceneObject* pulse = AddLook("Pulse", *object, std::move(ring));
    // The ring is built around radius 1, so scaling by radius puts it on the rim. For radius 2 it
    // swells from 2 to 2.6 and then shrinks to 0.
    pulse->GetTransform().SetLocal(glm::vec3(0.0f, 2.0f * PlayerGraphics::LIFT, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                   glm::vec3(radius));
    gamekit::Tween::DoScale(pulse->GetTransform(), radius * PULSE_SCALE, 0.5f * pulseSeconds)
        .SetEasing(ease)
        .SetTarget(burst)
        .OnComplete([burst, pulse, pulseSeconds] {
            // Started when the first half completes, since both halves drive the same scale and
            // would fight if they ran together.
            gamekit::Tween::DoScale(pulse->GetTransform(), 0.0f, 0.5f * pulseSeconds)
                .SetEasing(gamekit::Ease::SineIn)
                .SetTarget(burst);
        });

    // The sparks leave the rim evenly round it, arc up and out, and shrink away.
    const std::shared_ptr<engine::Mesh> spark = SparkMesh();
    for (int i = 0; i < SPARKS; ++i)
    {
        // Steps of 22.5 degrees starting at +z, so spark 4 sits at +x.
        const float angle = TWO_PI * static_cast<float>(i) / static_cast<float>(SPARKS);
        const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
        engine::SceneObject* piece = AddLook("Spark", *object, spark);
        piece->GetTransform().SetLocalPosition(out * radius);
        // The reach grows with the hole but the rise does not: at radius 2 a spark ends 3.6 from
        // the centre and 1.2 up.
        const glm::vec3 end = out * radius * (1.0f + SPARK_REACH) + glm::vec3(0.0f, SPARK_RISE, 0.0f);
        gamekit::Tween::DoLocalMove(piece->GetTransform(), end, SPARK_SECONDS)
            .SetEasing(gamekit::Ease::CubicOut)
            .SetTarget(burst);
        gamekit::Tween::DoScale(piece->GetTransform(), 0.0f, SPARK_SECONDS).SetEasing(gamekit::Ease::SineIn).SetTarget(burst);
    }

    // Stage 3, for example, plays at pitch 1.24.
    gamekit::AudioController::PlaySound(SOUND, 1.0f, SOUND_PITCH + PITCH_PER_STAGE * static_cast<float>(stage));
    gamekit::HapticController::Vibrate(VIBRATION_MS);
    return burst;
}

void GrowthBurst::OnLateUpdate()
{
    if (engine::Time::GameTime() >= endsAt)
    {
        engine::SceneObject::Destroy(&GetSceneObject());
        return;
    }
    if (hole != nullptr)
    {
        // Done in the late update, so the burst takes the position the hole reached in this
        // frame's update.
        GetTransform().SetPosition(hole->GetTransform().GetPosition());
    }
}

} // namespace game
