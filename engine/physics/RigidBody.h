#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsPlacement.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Collider;
class PhysicsWorld;

/// How AddForce and AddTorque read their amount.
enum class ForceMode
{
    Force,          // newtons, over the next step (mass matters)
    Acceleration,   // units per second squared, over the next step (mass ignored)
    Impulse,        // newton seconds, at once (mass matters)
    VelocityChange, // units per second, at once (mass ignored)
};

/// Makes its scene object move under physics: gravity, contacts, forces. The body's shape is every
/// enabled collider on its object and on its children (except children with a rigid body of their
/// own). Without enabled colliders a dynamic body still falls but touches nothing, and a kinematic
/// one is not simulated at all: a frozen prop costs nothing per step.
///
/// A kinematic body is moved by code through its transform and pushes dynamic bodies without being
/// pushed; a dynamic body's transform is written by the simulation after each step (setting it by
/// code teleports the body). The centre of mass is the volume-weighted centre of the colliders.
///
/// Drag slows the body like the engine's other damping: after each step of dt seconds the velocity
/// is multiplied by 1 / (1 + drag · dt) (applied as the simulation's damping, exact for the fixed
/// step); angular drag does the same to the spin. A body with a sphere or capsule part also meets a
/// small resistance when it rolls on a surface, so a ball or a fallen pole comes to rest after a few units.
class RigidBody : public Component
{
public:
    RigidBody();
    ~RigidBody() override;

    /// Reads "mass", "drag", "angularDrag", "isKinematic" and "useGravity" from a template entry.
    static void ReadFields(RigidBody& body, base::FieldReader& fields);

    /// Mass in kilograms, at least MIN_MASS.
    float GetMass() const { return mass; }
    void SetMass(float value);
    /// Slowing of the motion per second (see the class comment); 0 for none.
    float GetDrag() const { return drag; }
    void SetDrag(float value);
    /// Slowing of the spin per second, as drag is for the motion.
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    /// A kinematic body follows its transform; a dynamic one is moved by the simulation.
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    /// Whether the world's gravity pulls the body.
    bool GetUseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    /// Stops the body and lets it rest until something touches it or WakeUp is called.
    void Sleep();
    /// Makes a resting body take part in the simulation again.
    void WakeUp();
    bool IsSleeping() const;
    /// True while the body is in the simulation (enabled, and dynamic or with an enabled collider);
    /// settled at the physics world's next step.
    bool IsSimulated() const { return inWorld; }

    /// Velocity of the centre of mass in world units per second.
    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Spin in radians per second about world axes.
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    /// Pushes the centre of mass; wakes the body. Ignored while kinematic or not simulated.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Turns the body about its centre of mass; wakes the body. Ignored while kinematic or not simulated.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// The centre of mass in world space (the pivot while not simulated).
    glm::vec3 GetWorldCenterOfMass() const;

    /// The lightest a body can be.
    static constexpr float MIN_MASS = 1e-6f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void RequestSync();
    // Damping and gravity settings onto the simulated body.
    void ApplyMotionSettings();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;
    bool useGravity = true;

    PhysicsWorld* physics = nullptr;
    bool queued = false;
    std::size_t queueSlot = 0; // place in the physics world's queue while queued
    bool inWorld = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Colliders that make up the body (attached), and those among them with a shape, in child order.
    std::vector<Collider*> colliders;
    std::vector<Collider*> parts;
    glm::vec3 centerOfMass{0.0f}; // in the body object's unscaled local frame
    PhysicsPlacement placement;
    int bodyIndex = -1; // in the physics world's list of simulated bodies
    bool awakeAtLastWrite = false;
};

} // namespace engine
