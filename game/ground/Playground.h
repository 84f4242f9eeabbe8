#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class RigidBody;
class SceneObject;
} // namespace engine

namespace game
{

class GroundGenerator;

/// The playground scene (`sinkhaven --scene playground`): a hole steered by the on-screen joystick over
/// the ground generator's two fields and the path between them. Every frame the hole moves, the fields
/// and the path are stitched round it again, props near the opening are woken so that they fall in,
/// and a prop whose pivot has dropped `swallowDepth` below the ground counts as swallowed.
///
/// The hole keeps to the walkable ground: anywhere on a field (its square inside the field's sides),
/// and on the path only on the path's middle line; a hole that reaches a field's end beside the path
/// stops there, and one close enough to the middle line is taken onto it. The camera's yaw is taken to
/// be 0, so the joystick's up is +z.
///
/// Template fields:
///     {"type": "Playground", "holeSpeed": 3, "swallowDepth": 0.75, "wakeMargin": 0.35,
///      "props": [{"template": "Templates/Playground/Crate", "at": [1.0, 2.0]}, ...]}
class Playground : public engine::Component
{
public:
    /// The running playground; null once destroyed.
    static Playground* instance;

    /// How close to the path's middle line a hole is taken onto the path.
    static constexpr float PATH_SNAP = 0.35f;

    /// One authored prop: its template and where it stands on the ground (x, z).
    struct PropSpot
    {
        std::string templatePath;
        glm::vec2 at{0.0f};
    };

    /// Units per second at full deflection.
    float holeSpeed = 3.0f;
    /// A prop whose pivot is this far below the ground is swallowed.
    float swallowDepth = 0.75f;
    /// Props within the hole's half width plus this (on the ground plane) are kept awake.
    float wakeMargin = 0.35f;
    std::vector<PropSpot> spots;

    /// Where a hole at `from` that wants to go to `to` may go (both (x, z)), with half width `holeHalf`.
    static glm::vec2 ClampMove(const glm::vec2& from, const glm::vec2& to, float holeHalf);
    /// True when a hole at z stands (partly) over the gap between the fields.
    static bool OnPathBand(float z, float holeHalf);

    /// Props swallowed so far, and how many there are.
    int SwallowedCount() const { return swallowed; }
    int PropCount() const { return static_cast<int>(props.size()); }
    /// The props still standing (for the autopilot).
    std::vector<glm::vec3> RemainingProps() const;
    /// The hole's position.
    glm::vec3 HolePosition() const;

    /// Reads the template fields (see the class comment).
    static void ReadFields(Playground& playground, base::FieldReader& fields);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct LiveProp
    {
        engine::Ref<engine::SceneObject> object;
        engine::RigidBody* body = nullptr;
        bool swallowed = false;
    };

    void SpawnProps();
    void MoveHole(float deltaTime);
    void Restitch();
    void WatchProps();

    std::vector<LiveProp> props;
    int swallowed = 0;
};

} // namespace game
