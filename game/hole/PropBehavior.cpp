#include "game/hole/PropBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/records/LevelContext.h"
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
    requiredRadius = record.propTemplate.RequiredHoleRadius();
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
        RestoreScale();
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
    if (isEaten || !LevelContext::Get().IsGamePlayActive())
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
        return;
    }
    DrawTowardOpening();
}

void PropBehavior::DrawTowardOpening()
{
    if (prop == nullptr || rigidbody == nullptr || !rigidbody->IsSimulated() || rigidbody->IsKinematic())
    {
        return;
    }
    const float radius = PlayerBehavior::radius;
    if (requiredRadius > radius)
    {
        return; // the ground holds what does not fit
    }
    const glm::vec3 centre = rigidbody->GetWorldCenterOfMass();
    const glm::vec3 hole = PlayerBehavior::Position();
    const glm::vec2 offset(centre.x - hole.x, centre.z - hole.z);
    if (glm::dot(offset, offset) >= radius * radius)
    {
        return;
    }
    // Gravity still decides the swallow: only the sideways motion and the tilt are steered, so a prop
    // over the opening stands straight and its base, which is what hangs on the rim, slides to the axis.
    const glm::vec3 base = GetTransform().GetPosition();
    const glm::vec3 holeVelocity = PlayerBehavior::Velocity();
    const bool moving = glm::dot(holeVelocity, holeVelocity) >= PULL_HOLE_SPEED * PULL_HOLE_SPEED;
    if (moving && base.y > -CARRY_DEPTH)
    {
        return; // what a moving hole passes over is left to gravity
    }
    const glm::vec2 baseOffset(base.x - hole.x, base.z - hole.z);
    const float gain = std::min(1.0f, PULL_GAIN * engine::Time::DeltaTime());
    const glm::vec3 velocity = rigidbody->GetVelocity();
    glm::vec2 wantedVelocity = -baseOffset * PULL_RATE;
    const float wantedSpeed = glm::length(wantedVelocity);
    if (wantedSpeed > PULL_MAX_SPEED)
    {
        wantedVelocity *= PULL_MAX_SPEED / wantedSpeed; // no prop shot across the hole into the others
    }
    // Measured in the hole's frame: a prop sinking into a moving opening travels with it.
    wantedVelocity += glm::vec2(holeVelocity.x, holeVelocity.z);
    const glm::vec2 pull = (wantedVelocity - glm::vec2(velocity.x, velocity.z)) * gain;
    rigidbody->AddForce(glm::vec3(pull.x, 0.0f, pull.y), engine::ForceMode::VelocityChange);

    const glm::vec3 up = GetTransform().Up();
    const glm::vec3 axis = glm::cross(up, glm::vec3(0.0f, 1.0f, 0.0f));
    const float sine = glm::length(axis);
    const glm::vec3 wanted =
        sine > 1e-4f ? axis * (std::atan2(sine, up.y) * UPRIGHT_RATE / sine) : glm::vec3(0.0f);
    rigidbody->AddTorque((wanted - rigidbody->GetAngularVelocity()) * gain, engine::ForceMode::VelocityChange);
}

void PropBehavior::KeepInsideWall(float deltaTime)
{
    const float radius = PlayerBehavior::radius * WALL_FIT;
    if (meshRenderer == nullptr || radius <= 0.0f)
    {
        return;
    }
    // The drawn box's middle closes on the hole's axis as the prop sinks, and never lies so far out that
    // the box reaches past the wall; a box wider than the wall shrinks about its middle.
    engine::Transform& transform = GetTransform();
    const engine::Bounds bounds = meshRenderer->GetWorldBounds();
    const glm::vec3 hole = PlayerBehavior::Position();
    const glm::vec2 offset(bounds.center.x - hole.x, bounds.center.z - hole.z);
    const float reach = glm::length(glm::vec2(bounds.extents.x, bounds.extents.z));
    glm::vec2 kept = offset * std::exp(-SINK_CENTRE_RATE * deltaTime);
    const float room = std::max(0.0f, radius - reach);
    const float distance = glm::length(kept);
    if (distance > room)
    {
        kept *= room / distance;
    }
    const glm::vec3 middle(hole.x + kept.x, bounds.center.y, hole.z + kept.y);
    glm::vec3 pivot = transform.GetPosition() + (middle - bounds.center);
    if (reach > radius)
    {
        const float shrink = radius / reach;
        pivot = middle + (pivot - middle) * shrink;
        transform.SetLocalScale(transform.GetLocalScale() * shrink);
    }
    transform.SetPosition(pivot);
}

void PropBehavior::RestoreScale() { GetTransform().SetLocalScale(scaleBeforeSwallow); }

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
    scaleBeforeSwallow = GetTransform().GetLocalScale();
    KeepInsideWall(0.0f);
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
        KeepInsideWall(dt);
    }
    eatenRoutine = 0;
    RestoreScale();
    GetSceneObject().SetActive(false);
    // The colliders stay off with the object; they are ready when the prop comes back.
    SetCollidersEnabled(true);
}

void PropBehavior::Shutdown() { lastVibrated = 0.0; }

} // namespace game
