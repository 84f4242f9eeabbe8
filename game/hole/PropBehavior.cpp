#include "game/hole/PropBehavior.h"

#include <algorithm>

#include "engine/core/Bounds.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/LevelController.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropGrid.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"

namespace game
{

double PropBehavior::lastVibrated = 0.0;

void PropBehavior::OnCreate()
{
    CollectParts();
}

void PropBehavior::CollectParts()
{
    rigidbody = GetSceneObject().GetComponent<engine::RigidBody>();
    colliders = GetSceneObject().GetComponentsInChildren<engine::Collider>(false);
}

void PropBehavior::Init(const Prop& record, const PropPlacement& placement)
{
    prop = &record;
    data = placement;
    ResetPosition();
}

void PropBehavior::SetOnEatenCallback(PropBehaviorDelegate callback)
{
    onEatenCallback = std::move(callback);
}

void PropBehavior::ResetPosition()
{
    // A swallow still waiting to hide the prop must not hide it once it is back in place.
    if (eatenRoutine != 0)
    {
        StopRoutine(eatenRoutine);
        eatenRoutine = 0;
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition(data.position);
    transform.SetEulerAngles(data.rotation);
    if (rigidbody != nullptr)
    {
        rigidbody->SetKinematic(true);
        rigidbody->Sleep();
    }
    SetCollidersEnabled(false);
    isActive = false;
    isEaten = false;
    if (grid != nullptr)
    {
        grid->OnFrozen(*this);
    }
}

void PropBehavior::AttachToGrid(PropGrid* newGrid, int index)
{
    grid = newGrid;
    gridIndex = index;
    if (grid != nullptr)
    {
        StopUpdates(); // the grid steps it from now on
    }
}

void PropBehavior::OnDestroy()
{
    if (grid != nullptr)
    {
        grid->Forget(*this);
        grid = nullptr;
    }
}

void PropBehavior::Shrink()
{
    if (meshRenderer == nullptr)
    {
        return;
    }
    const glm::vec3 size = meshRenderer->GetWorldBounds().Size();
    const float largest = std::max({size.x, size.y, size.z});
    if (largest > 0.0f)
    {
        GetTransform().SetLocalScale(glm::vec3(1.0f / largest));
    }
}

void PropBehavior::SetCollidersEnabled(bool enabled)
{
    for (engine::Collider* collider : colliders)
    {
        collider->SetEnabled(enabled);
    }
}

void PropBehavior::Wake()
{
    isActive = true;
    if (grid != nullptr)
    {
        grid->OnWoken(*this);
    }
    SetCollidersEnabled(true);
    if (rigidbody != nullptr)
    {
        rigidbody->SetKinematic(false);
        rigidbody->WakeUp();
    }
}

void PropBehavior::OnUpdate()
{
    Step();
}

void PropBehavior::Step()
{
    if (isEaten || !LevelController::IsGamePlayActive)
    {
        return;
    }
    if (!isActive)
    {
        // Measured in 3-D from the hole's centre to the pivot: a prop authored in the air needs the hole
        // closer than one lying on the ground.
        if (PlayerBehavior::DistanceSqr(GetTransform()) < PlayerBehavior::RadiusSqr * REACH_FACTOR)
        {
            Wake();
        }
        return;
    }
    if (GetTransform().GetPosition().y < SWALLOW_HEIGHT)
    {
        // Marks the prop eaten at once, so the routine starts once per swallow.
        eatenRoutine = StartRoutine(EatenRoutine());
    }
}

engine::Routine PropBehavior::EatenRoutine()
{
    // Without colliders the body leaves the simulation; the prop keeps falling by itself, out of sight
    // into the hole, instead of hanging in the opening until it hides.
    glm::vec3 velocity =
        rigidbody != nullptr && rigidbody->IsSimulated() ? rigidbody->GetVelocity() : glm::vec3(0.0f);
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetSceneObject().GetWorld());
    const glm::vec3 gravity =
        physics != nullptr ? physics->GetGravity() : glm::vec3(0.0f, engine::PhysicsWorld::GRAVITY, 0.0f);
    SetCollidersEnabled(false);
    isEaten = true;
    if (onEatenCallback)
    {
        onEatenCallback(*this);
    }
    const double now = engine::Time::GameTime();
    if (now > lastVibrated + FEEDBACK_INTERVAL)
    {
        lastVibrated = now;
        gamekit::HapticController::Vibrate(FEEDBACK_VIBRATION_MS);
        gamekit::AudioController::PlaySound(FEEDBACK_SOUND, FEEDBACK_VOLUME, FEEDBACK_PITCH);
    }
    const double hideAt = now + HIDE_DELAY;
    while (engine::Time::GameTime() < hideAt)
    {
        co_await engine::NextFrame{};
        const float dt = engine::Time::DeltaTime();
        velocity += gravity * dt;
        engine::Transform& transform = GetTransform();
        transform.SetPosition(transform.GetPosition() + velocity * dt);
    }
    eatenRoutine = 0;
    GetSceneObject().SetActive(false);
    // The colliders stay off with the object; they are ready when the prop comes back.
    SetCollidersEnabled(true);
}

void PropBehavior::Shutdown() { lastVibrated = 0.0; }

} // namespace game
