/*
 * Runs the playground frame by frame: joystick input becomes a clamped hole move, the ground is
 * regenerated round the new position, and the props are then tested against it. The hole itself
 * belongs to the ground generator, and each step looks it up afresh and copes with its absence.
 * Props are created once at start from the authored spots and stay in the list after being
 * swallowed, so the counts remain comparable.
 */
#include "game/ground/Playground.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/joystick/Joystick.h"
#include "game/ground/GroundGenerator.h"

namespace game
{

Playground* Playground::instance = nullptr;

namespace
{
constexpr float FIELD_END = GroundGenerator::PLAYGROUND_HEIGHT;
constexpr float FIELD_START = GroundGenerator::SECOND_FIELD_Z;
constexpr float FAR_END = GroundGenerator::SECOND_FIELD_Z + GroundGenerator::PLAYGROUND_HEIGHT;
} // namespace

// Each member's present value is passed as the default for its own field. The speed test is
// written as a negated comparison so that NaN is refused too.
void Playground::ReadFields(Playground& playground, base::FieldReader& fields)
{
    playground.holeSpeed = fields.Float("holeSpeed", playground.holeSpeed);
    playground.swallowDepth = fields.Float("swallowDepth", playground.swallowDepth);
    playground.wakeMargin = fields.Float("wakeMargin", playground.wakeMargin);
    if (!(playground.holeSpeed > 0.0f) || playground.holeSpeed > 100.0f)
        fields.Fail("holeSpeed", "expected above 0 and at most 100");
    const std::size_t count = fields.ArraySize("props", false);
    base::FieldReader list = fields.Child("props");
    for (std::size_t i = 0; i < count && fields.Ok(); ++i)
    {
        base::FieldReader spot = list.Element(i);
        PropSpot prop;
        prop.templatePath = spot.RequiredString("template");
        prop.at = spot.Vec2("at", prop.at);
        if (prop.at.x < 0.0f || prop.at.x > GroundGenerator::PLAYGROUND_WIDTH || prop.at.y < 0.0f || prop.at.y > FAR_END)
            spot.Fail("at", "expected a point on the playground (x 0..5.5, z 0..25)");
        playground.spots.push_back(prop);
    }
}

// Both comparisons are strict, so a hole just touching a field's end from inside is still on the
// field. ClampMove parks a blocked hole at exactly that z.
bool Playground::OnPathBand(float z, float holeHalf)
{
    return z > FIELD_END - holeHalf && z < FIELD_START + holeHalf;
}

glm::vec2 Playground::ClampMove(const glm::vec2& from, const glm::vec2& to, float holeHalf)
{
    const float centre = GroundGenerator::PlaygroundCenter();
    // std::clamp needs its lower bound no higher than its upper, so the hole may be at most as
    // wide as the field. With a width of 5.5 and a half width of 0.5, x stays within 0.5..5.
    glm::vec2 next(std::clamp(to.x, holeHalf, GroundGenerator::PLAYGROUND_WIDTH - holeHalf),
                   std::clamp(to.y, holeHalf, FAR_END - holeHalf));
    if (!OnPathBand(next.y, holeHalf))
        return next;
    // A hole already on the band is held to the centre line whatever the sideways input. One
    // coming from a field is judged by its wanted x: 0.3 off the centre is taken on, 0.4 is not.
    if (OnPathBand(from.y, holeHalf) || std::abs(next.x - centre) <= PATH_SNAP)
    {
        // On the path, or close enough to its line to be taken onto it.
        next.x = centre;
        return next;
    }
    // Beside the path the field simply ends.
    next.y = from.y <= FIELD_END ? FIELD_END - holeHalf : FIELD_START + holeHalf;
    return next;
}

void Playground::OnStart()
{
    instance = this;
    GroundGenerator::InitPlayground();
    if (GroundGenerator::instance && GroundGenerator::instance->holeTransform)
    {
        gamekit::CameraController::SetMainTarget(GroundGenerator::instance->holeTransform);
        gamekit::CameraController::SetCameraType(gamekit::CameraType::Gameplay);
    }
    else
    {
        base::Log::Error("Playground: the scene has no ground generator with a hole");
    }
    SpawnProps();
}

void Playground::OnDestroy()
{
    // A playground started later has already put itself here and must not be cleared by the older
    // one's end.
    if (instance == this)
        instance = nullptr;
}

void Playground::SpawnProps()
{
    for (const PropSpot& spot : spots)
    {
        const std::shared_ptr<const engine::ObjectTemplate> prefab = engine::Resources::LoadTemplate(spot.templatePath);
        if (!prefab)
            continue;
        engine::SceneObject* object = prefab->Instantiate(nullptr);
        if (!object)
            continue;
        // The spot's y is world z; the height comes from the template.
        object->GetTransform().SetPosition(glm::vec3(spot.at.x, object->GetTransform().GetPosition().y, spot.at.y));
        props.push_back({object, object->GetComponent<engine::RigidBody>(), false});
    }
}

void Playground::OnUpdate()
{
    // The hole moves first, so that the stitching and the prop checks both see this frame's
    // position.
    MoveHole(engine::Time::DeltaTime());
    Restitch();
    WatchProps();
}

void Playground::MoveHole(float deltaTime)
{
    GroundGenerator* ground = GroundGenerator::instance;
    gamekit::Joystick* joystick = gamekit::Joystick::Instance();
    if (!ground || !ground->holeTransform || !joystick)
        return;
    const glm::vec2 input = joystick->GetInput();
    if (input == glm::vec2(0.0f))
        return;
    const glm::vec3 position = ground->holeTransform->GetPosition();
    const glm::vec2 from(position.x, position.z);
    // At speed 3, full deflection over 0.02 s moves the hole 0.06 units.
    const glm::vec2 to = from + input * holeSpeed * deltaTime;
    const glm::vec2 next = ClampMove(from, to, ground->holeHalf);
    ground->holeTransform->SetPosition(glm::vec3(next.x, position.y, next.y));
}

void Playground::Restitch()
{
    GroundGenerator* ground = GroundGenerator::instance;
    if (!ground)
        return;
    // Both fields carry the hole's throat where it stands; the one it is not on is closed at its edge.
    ground->GenerateFirstPlayground(false);
    ground->GenerateConnectingPath();
    ground->GenerateSecondPlayground(false);
}

void Playground::WatchProps()
{
    const glm::vec3 hole = HolePosition();
    const float half = GroundGenerator::instance ? GroundGenerator::instance->holeHalf : 0.5f;
    const float reach = half + wakeMargin;
    for (LiveProp& prop : props)
    {
        engine::SceneObject* object = prop.object.Get();
        // Skipping swallowed props keeps each from being counted twice; one deactivated elsewhere
        // is passed over without counting.
        if (prop.swallowed || !object || !object->IsActiveSelf())
            continue;
        const glm::vec3 p = object->GetTransform().GetPosition();
        if (p.y < -swallowDepth)
        {
            prop.swallowed = true;
            ++swallowed;
            object->SetActive(false);
            continue;
        }
        // A resting body sleeps and would hang in the air over the opening; wake those in reach.
        const glm::vec2 d(p.x - hole.x, p.z - hole.z);
        // Squared distances save a root. With half 0.5 and margin 0.35 the limit is 0.7225:
        // offsets (0.6, 0.6) give 0.72 and wake the body, (0.7, 0.5) give 0.74 and do not.
        if (prop.body && glm::dot(d, d) <= reach * reach)
            prop.body->WakeUp();
    }
}

// A prop already falling is still listed until it passes swallowDepth, so callers that want only
// standing ones must check y.
std::vector<glm::vec3> Playground::RemainingProps() const
{
    std::vector<glm::vec3> remaining;
    for (const LiveProp& prop : props)
        if (const engine::SceneObject* object = prop.object.Get(); object && !prop.swallowed && object->IsActiveSelf())
            remaining.push_back(object->GetTransform().GetPosition());
    return remaining;
}

// Without a hole this gives the origin, which callers cannot tell from a real position there.
glm::vec3 Playground::HolePosition() const
{
    GroundGenerator* ground = GroundGenerator::instance;
    return ground && ground->holeTransform ? ground->holeTransform->GetPosition() : glm::vec3(0.0f);
}

} // namespace game
