#pragma once

#include <memory>

#include "game/records/Prop.h"
#include "game/records/PropPlacement.h"

namespace engine
{
class Mesh;
class SceneObject;
} // namespace engine

namespace game
{

class PropBehavior;

/// Makes live props from catalogue records: a scene object named after the prop with its look (one mesh
/// per prop kind, shared by every copy, drawn with the shared vertex-colour material), its colliders and
/// its rigid body as the record describes them, and a PropBehavior initialised with the placement
/// (authored pose, frozen). The level runtime calls Create for every placement of a level.
class PropFactory
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// A new prop of catalogue record `prop` standing at `placement`, under `parent` (a root when null).
    /// The record must outlive the prop: the prop keeps a pointer to it.
    static PropBehavior* Create(const Prop& prop, const PropPlacement& placement,
                                engine::SceneObject* parent = nullptr);

    /// The point cloud mesh behind a convex collider of `points`, shared by equal point lists so the
    /// physics world computes each hull once.
    static std::shared_ptr<engine::Mesh> ConvexMesh(const std::vector<glm::vec3>& points);

private:
    static void AddColliders(engine::SceneObject& object, const PropTemplate& propTemplate);
};

} // namespace game
