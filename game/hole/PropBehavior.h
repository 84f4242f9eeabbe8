#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/records/Prop.h"
#include "game/records/PropPlacement.h"

namespace engine
{
class Collider;
class MeshRenderer;
class RigidBody;
} // namespace engine

namespace game
{

class PropBehavior;
class PropGrid;

/// What a prop calls when it has been swallowed (the level runtime pays and counts it).
using PropBehaviorDelegate = std::function<void(PropBehavior&)>;

/// A thing the hole can swallow. It rests frozen in its authored pose (kinematic, colliders off) until
/// the hole's centre comes within reach of its pivot; then its physics wakes and it lies on the ground,
/// falling through wherever the opening is under it. Once its pivot is SWALLOW_DEPTH below the ground it
/// reports itself, gives a short sound and vibration, and hides a second later.
///
/// Frozen → Active → Swallowed → Hidden; ResetPosition returns it to Frozen (replay and finish reuse it).
/// While play is inactive nothing wakes and nothing is swallowed, but awake props keep their physics.
class PropBehavior : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// A frozen prop wakes when its squared distance to the hole is below RadiusSqr × this.
    static constexpr float REACH_FACTOR = 1.1f;
    /// An awake prop whose pivot falls below this height has been swallowed.
    static constexpr float SWALLOW_HEIGHT = -0.75f;
    /// Seconds a swallowed prop stays visible before its object is deactivated.
    static constexpr float HIDE_DELAY = 1.0f;
    /// Swallow feedback (sound and vibration) happens at most once per this many seconds.
    static constexpr float FEEDBACK_INTERVAL = 0.02f;
    /// The swallow feedback: vibration length, sound volume and pitch.
    static constexpr int FEEDBACK_VIBRATION_MS = 10;
    static constexpr float FEEDBACK_VOLUME = 1.0f;
    static constexpr float FEEDBACK_PITCH = 1.8f;
    /// The sound clip of a swallow.
    static constexpr const char* FEEDBACK_SOUND = "Bounce";
    /// A swallowed prop is kept within this share of the hole's radius: inside the inner wall's flat
    /// sides, which come as close to the axis as cos(9°) ≈ 0.988 of the radius with 20 of them.
    static constexpr float WALL_FIT = 0.95f;
    /// How fast a swallowed prop's middle closes on the hole's axis, per second.
    static constexpr float SINK_CENTRE_RATE = 4.0f;
    /// A prop that fits the opening and whose centre of mass is over it is drawn toward the axis at
    /// this speed per unit of distance, and turned upright at this rate per radian of tilt, so that it
    /// drops through instead of hanging tipped on the rim. The gain is how much of the difference
    /// between wanted and current motion is made up per second.
    static constexpr float PULL_RATE = 20.0f;
    static constexpr float UPRIGHT_RATE = 8.0f;
    static constexpr float PULL_GAIN = 60.0f;
    static constexpr float PULL_MAX_SPEED = 12.0f;
    /// Over a hole moving at this speed or more (units per second) the pull takes only a prop already
    /// sunk CARRY_DEPTH into the opening, and carries it along with the hole until it is swallowed. What
    /// the moving hole passes over at ground level is left to gravity: pulled, it trailed upright on the
    /// far rim instead of tipping in, and rammed the props beside it away from the player.
    static constexpr float PULL_HOLE_SPEED = 1.0f;
    static constexpr float CARRY_DEPTH = 0.05f;

    /// Game time of the last swallow feedback, shared by all props.
    static double lastVibrated;

    /// The renderer whose world bounds measure the prop (Shrink); set by whoever builds the prop.
    engine::MeshRenderer* meshRenderer = nullptr;

    /// Takes the catalogue record and the placement, then returns to the authored pose, frozen.
    void Init(const Prop& prop, const PropPlacement& data);
    /// Sets who is told when the prop is swallowed (replacing any earlier callback).
    void SetOnEatenCallback(PropBehaviorDelegate callback);
    /// Back to the authored pose: kinematic, asleep, colliders off, neither active nor eaten.
    void ResetPosition();
    /// Scales the prop so that its largest side is about one unit (the finish's carts take them so).
    void Shrink();

    /// The catalogue record (null before Init).
    const Prop* GetProp() const { return prop; }
    /// Where the prop stands in its level.
    const PropPlacement& GetData() const { return data; }
    engine::RigidBody* GetRigidbody() const { return rigidbody; }
    /// Every collider of the prop, its own and those of its children.
    const std::vector<engine::Collider*>& GetColliders() const { return colliders; }
    /// The hole has come near: physics is awake.
    bool IsActive() const { return isActive; }
    /// The prop has been swallowed.
    bool IsEaten() const { return isEaten; }

    /// Finds the rigid body and the colliders again (after the prop's parts changed).
    void CollectParts();

    /// One frame of the prop: the wake test while frozen, the swallow test while awake. A prop steps
    /// itself every frame unless a PropGrid drives it.
    void Step();
    /// The grid that drives this prop and its place there (PropGrid::Adopt); null and -1 for none.
    void AttachToGrid(PropGrid* grid, int index);
    int GridIndex() const { return gridIndex; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Wake();
    void SetCollidersEnabled(bool enabled);
    void DrawTowardOpening();
    void KeepInsideWall(float deltaTime);
    void RestoreScale();
    engine::Routine EatenRoutine();

    const Prop* prop = nullptr;
    PropPlacement data;
    engine::RigidBody* rigidbody = nullptr;
    std::vector<engine::Collider*> colliders;
    engine::RoutineId eatenRoutine = 0;
    // The prop's own scale while a swallow may shrink it to fit the wall; put back when it hides.
    glm::vec3 scaleBeforeSwallow{1.0f};
    float requiredRadius = 0.0f;
    bool isActive = false;
    bool isEaten = false;
    PropBehaviorDelegate onEatenCallback;
    PropGrid* grid = nullptr;
    int gridIndex = -1;
};

} // namespace game
