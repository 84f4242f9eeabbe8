/*
 * Wraps a Bullet rigid body as a scene component. Drag and gravity settings go straight to the
 * Bullet body through ApplyMotionSettings, while a change of mass, kinematic state or enabled
 * state is stored and queued with the physics world through RequestSync. The component owns its
 * Bullet body from construction on, but forces and torques are dropped until inWorld is true.
 * OnEnable looks up the physics world and asks it to adopt the body; the destructor tells it to
 * forget the body again.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{
namespace
{
// Below these speeds for two seconds a body goes to rest.
constexpr float SLEEP_LINEAR_SPEED = 0.2f;
constexpr float SLEEP_ANGULAR_SPEED = 0.25f;
constexpr float FRICTION = 0.6f;

// The simulation damps by (1 - d)^dt per step; drag means 1 / (1 + drag·dt) per step of dt.
float DampingForDrag(float value)
{
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With a step of 0.02 and a drag of 5, 1.1^-50 is
    // about 0.0085, so d is about 0.9915, and 0.0085^0.02 gives back 0.909 = 1 / 1.1. The result
    // fits that one step length, so the simulation has to step by FIXED_STEP.
    const float dt = World::FIXED_STEP;
    if (value <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + value * dt, -1.0f / dt), 0.0f, 1.0f);
}
} // namespace

RigidBody::RigidBody()
{
    // No motion state, no shape and zero inertia: the colliders are not known yet, so the body
    // starts as a bare shell that exists just to hold settings.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, nullptr, btVector3(0, 0, 0));
    info.m_friction = FRICTION;
    body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);
    // No gyroscopic torque: props tumble as players expect, and the step is cheaper.
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Leads from a btRigidBody that Bullet hands back to this component.
    body->setUserPointer(this);
    ApplyMotionSettings();
}

RigidBody::~RigidBody()
{
    // Runs before the members are destroyed, so the physics world can still reach the Bullet body
    // and its shapes while it lets go of them.
    if (physics)
        physics->Forget(*this);
}

void RigidBody::ReadFields(RigidBody& rigidBody, base::FieldReader& fields)
{
    // The present values serve as fallbacks, so a field left out of the template keeps its
    // setting.
    const float m = fields.Float("mass", rigidBody.mass);
    const float d = fields.Float("drag", rigidBody.drag);
    const float a = fields.Float("angularDrag", rigidBody.angularDrag);
    // Written as a negated comparison so that NaN fails too; m <= 0 would let it through.
    if (!(m > 0.0f))
        fields.Fail("mass", "must be above 0");
    if (d < 0.0f)
        fields.Fail("drag", "must not be negative");
    if (a < 0.0f)
        fields.Fail("angularDrag", "must not be negative");
    // The setters clamp on their own: a mass of -1 is reported above and still ends up as MIN_MASS
    // here.
    rigidBody.SetMass(m);
    rigidBody.SetDrag(d);
    rigidBody.SetAngularDrag(a);
    rigidBody.SetKinematic(fields.Bool("isKinematic", rigidBody.kinematic));
    rigidBody.SetUseGravity(fields.Bool("useGravity", rigidBody.useGravity));
}

void RigidBody::SetMass(float value)
{
    // NaN and infinity become 1, while zero and negative values are raised to MIN_MASS.
    value = std::isfinite(value) ? std::max(value, MIN_MASS) : 1.0f;
    if (value == mass)
        return;
    // The Bullet body keeps its old mass for now; the queued sync is what brings the new one to
    // the simulation.
    mass = value;
    RequestSync();
}

void RigidBody::SetDrag(float value)
{
    drag = std::max(value, 0.0f);
    ApplyMotionSettings();
}

void RigidBody::SetAngularDrag(float value)
{
    angularDrag = std::max(value, 0.0f);
    ApplyMotionSettings();
}

void RigidBody::SetKinematic(bool value)
{
    if (value == kinematic)
        return;
    // Changes how the body takes part in the simulation, so it goes through the queue rather than
    // straight to Bullet.
    kinematic = value;
    RequestSync();
}

void RigidBody::SetUseGravity(bool value)
{
    useGravity = value;
    ApplyMotionSettings();
}

void RigidBody::ApplyMotionSettings()
{
    body->setDamping(DampingForDrag(drag), DampingForDrag(angularDrag));
    if (useGravity)
    {
        // With the flag cleared, Bullet gives the body the world's gravity when it is added to a
        // world.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Without a physics world there is no gravity to read yet, and a kinematic body is not
        // pulled by it.
        if (physics && !kinematic)
            body->setGravity(bullet::ToBullet(physics->GetGravity()));
    }
    else
    {
        // Both lines are needed: the flag stops Bullet from assigning world gravity later, and the
        // zero vector removes what was assigned before.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void RigidBody::Sleep()
{
    // A sleeping body would otherwise keep its velocity and move off with it once woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

// The forced form also wakes a kinematic body, which the plain activate() in the setters below
// leaves alone. It restarts Bullet's countdown to sleep as well.
void RigidBody::WakeUp() { body->activate(true); }

bool RigidBody::IsSleeping() const { return body->getActivationState() == ISLAND_SLEEPING; }

glm::vec3 RigidBody::GetVelocity() const { return bullet::ToGlm(body->getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& velocity)
{
    body->setLinearVelocity(bullet::ToBullet(velocity));
    // Bullet does not move a sleeping body, so a new velocity has to wake it. Zero does not, so
    // stopping a resting body leaves it at rest.
    if (glm::dot(velocity, velocity) > 0.0f)
        body->activate();
}

glm::vec3 RigidBody::GetAngularVelocity() const { return bullet::ToGlm(body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const glm::vec3& velocity)
{
    body->setAngularVelocity(bullet::ToBullet(velocity));
    if (glm::dot(velocity, velocity) > 0.0f)
        body->activate();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (!inWorld || kinematic)
        return;
    const btVector3 amount = bullet::ToBullet(force);
    switch (mode)
    {
    // Bullet sums forces and turns them into velocity during the step, so several calls before one
    // step add up.
    case ForceMode::Force:
        body->applyCentralForce(amount);
        break;
    // Multiplying by the mass cancels Bullet's division by it: 3 units/s² on a mass of 4 becomes a
    // force of 12, which accelerates the body by 3 again.
    case ForceMode::Acceleration:
        body->applyCentralForce(amount * mass);
        break;
    // Changes the velocity at once by amount / mass: an impulse of 8 on a mass of 4 adds 2 units
    // per second.
    case ForceMode::Impulse:
        body->applyCentralImpulse(amount);
        break;
    case ForceMode::VelocityChange:
        body->setLinearVelocity(body->getLinearVelocity() + amount);
        break;
    }
    body->activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (!inWorld || kinematic)
        return;
    const btVector3 amount = bullet::ToBullet(torque);
    switch (mode)
    {
    // Goes through the inertia tensor, so the same torque turns a long or heavy body more slowly.
    case ForceMode::Force:
        body->applyTorque(amount);
        break;
    case ForceMode::Acceleration:
        // Mass and shape do not matter: the spin changes as one step of that acceleration would.
        body->setAngularVelocity(body->getAngularVelocity() + amount * World::FIXED_STEP);
        break;
    case ForceMode::Impulse:
        body->applyTorqueImpulse(amount);
        break;
    case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + amount);
        break;
    }
    body->activate();
}

glm::vec3 RigidBody::GetWorldCenterOfMass() const
{
    // The origin of a Bullet body is its centre of mass, not the object's pivot. Outside the
    // simulation that transform may be out of date, hence the fallback.
    if (inWorld)
        return bullet::ToGlm(body->getWorldTransform().getOrigin());
    return GetTransform().GetPosition();
}

void RigidBody::RequestSync()
{
    // Without a physics world the request is dropped; OnEnable asks again after adoption.
    if (physics)
        physics->QueueBody(*this);
}

void RigidBody::OnEnable()
{
    // Must come before RequestSync, which does nothing while physics is null.
    if (!physics)
        if (PhysicsWorld* found = PhysicsWorld::Of(GetSceneObject().GetWorld()))
            found->Adopt(*this);
    RequestSync();
}

// The body is not taken out here, so IsSimulated can stay true until the queue is handled.
void RigidBody::OnDisable() { RequestSync(); }

} // namespace engine
