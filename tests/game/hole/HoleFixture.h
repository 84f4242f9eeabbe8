#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/records/LevelContext.h"
#include "game/records/Prop.h"
#include "game/ground/GroundBehavior.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/PropFactory.h"
#include "tests/game/GameFixture.h"

namespace game::testing
{

/// A level without the flow around it: the hole, the level's published rectangle and spawn point, play
/// switched on, and on request physics, the ground and props. What the hole, the props and the ground
/// read from the level runtime is set here directly.
class HoleFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        LevelContext::Edit().SetBounds(LevelBounds{-10.0f, 10.0f, -10.0f, 10.0f});
        LevelContext::Edit().SetSpawnPosition(glm::vec3(0.0f, 0.0f, -14.0f));
        LevelContext::Edit().SetState(LevelState::Playing);
        PlayerBehavior::IsMoving = false;
        PropBehavior::lastVibrated = -1.0;
        holeObject = engine::SceneObject::Create("Hole");
        hole = holeObject->AddComponent<PlayerBehavior>();
        PlayerBehavior::SetRadius(1.0f);
    }

    void TearDown() override
    {
        LevelContext::Edit().SetState(LevelState::Menu);
        GameFixture::TearDown();
    }

    /// Adds the physics simulation (tests of the pure logic run without it, so nothing moves on its own).
    engine::PhysicsWorld& EnablePhysics()
    {
        if (physics == nullptr)
        {
            physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>(world));
        }
        return *physics;
    }

    /// The ground round the fixture's level rectangle (built-in materials).
    GroundBehavior& BuildGround(int holeResolution = 5)
    {
        engine::SceneObject* object = engine::SceneObject::Create("Ground Behavior");
        GroundBehavior* ground = object->AddComponent<GroundBehavior>();
        ground->Init(holeResolution, nullptr, nullptr, LevelContext::Get().Bounds());
        return *ground;
    }

    void PlaceHole(const glm::vec3& position) { holeObject->GetTransform().SetPosition(position); }

    /// A crate: a box of the given size standing on its base, pivot at the base's middle.
    static Prop Crate(const glm::vec3& size = glm::vec3(0.6f), int cost = 1)
    {
        Prop prop;
        prop.name = "crate";
        prop.cost = cost;
        prop.propTemplate.mass = 1.0f;
        prop.propTemplate.drag = 0.05f;
        prop.propTemplate.angularDrag = 0.05f;
        PropCollider box;
        box.shape = ColliderShape::Box;
        box.center = glm::vec3(0.0f, size.y * 0.5f, 0.0f);
        box.size = size;
        prop.propTemplate.colliders.push_back(box);
        PrimitivePart part;
        part.shape = PrimitiveShape::Box;
        part.position = box.center;
        part.scale = size;
        part.color = glm::vec4(0.6f, 0.4f, 0.2f, 1.0f);
        prop.propTemplate.parts.push_back(part);
        return prop;
    }

    /// A prop of `record` at `position`, counting its swallows in `eaten`.
    PropBehavior* Spawn(const Prop& record, const glm::vec3& position,
                        std::vector<PropBehavior*>* eaten = nullptr)
    {
        PropBehavior* prop = PropFactory::Create(record, PropPlacement(0, position, glm::vec3(0.0f)));
        if (eaten != nullptr)
        {
            prop->SetOnEatenCallback([eaten](PropBehavior& which) { eaten->push_back(&which); });
        }
        return prop;
    }

    engine::SceneObject* holeObject = nullptr;
    PlayerBehavior* hole = nullptr;
    engine::PhysicsWorld* physics = nullptr;
};

} // namespace game::testing
