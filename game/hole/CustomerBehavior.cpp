/*
 * Builds the finish scene's customers and carries each from its pop-in to a happy or sad end.
 * Create assembles figure, cart, bar and marks from a record; Spawn then resets the counters and
 * lays out the cart's cells, and must run before the first AddItemToCart. A prop is counted in
 * filledAmount when it is launched and in realFilledAmount when its flight tween completes, so the
 * caller learns that enough has been sent before the figure cheers at the last landing. GetSad is
 * left to the caller. The bar may live under a separate interface element, so it is positioned
 * every frame and destroyed explicitly.
 */
#include "game/hole/CustomerBehavior.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "base/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"
#include "gamekit/tween/Tween.h"
#include "game/hole/PrimitivePartMesh.h"
#include "game/hole/PropBehavior.h"

namespace game
{
namespace
{
// A part belongs to the cart when its centre lies over the cart's footprint (widened by this much) and
// no higher than the load space's top: the floor, the walls, the handle and the wheels.
constexpr float CART_TOLERANCE = 0.1f;
const glm::vec4 BAR_BACK_COLOR{0.08f, 0.09f, 0.12f, 0.85f};
const glm::vec4 BAR_FILL_COLOR{0.35f, 0.85f, 0.3f, 1.0f};
constexpr float BAR_INSET = 4.0f;

// The object is created even for an empty part list, so Create can still attach the load box to a
// cart that has nothing to draw.
engine::SceneObject* AddLook(const char* name, engine::SceneObject& parent, const std::vector<PrimitivePart>& parts)
{
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
    if (!parts.empty())
    {
        object->AddComponent<engine::MeshFilter>(PrimitivePartMesh::Shared(parts));
        object->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial());
    }
    return object;
}

// Cubic curve whose weights add up to 1: t = 0 gives exactly a and t = 1 exactly d, while b and c
// only pull the path towards them.
glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t)
{
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}
} // namespace

const std::int32_t CustomerBehavior::HAPPY_TRIGGER = engine::Animator::StringToHash("HAPPY");
const std::int32_t CustomerBehavior::SAD_TRIGGER = engine::Animator::StringToHash("SAD");

std::shared_ptr<const engine::AnimatorController> CustomerBehavior::SharedAnimations()
{
    // AnimatorController::Load caches by path and logs a missing resource itself.
    return engine::AnimatorController::Load(ANIMATOR_RESOURCE);
}

void CustomerBehavior::SplitParts(const FinishCustomer& record, std::vector<PrimitivePart>& figure,
                                  std::vector<PrimitivePart>& cart)
{
    const glm::vec3 half = record.cartSize * 0.5f;
    const glm::vec3 low = record.cartCenter - half - glm::vec3(CART_TOLERANCE);
    const glm::vec3 high = record.cartCenter + half + glm::vec3(CART_TOLERANCE);
    for (const PrimitivePart& part : record.parts)
    {
        const glm::vec3& p = part.position;
        const bool inCart = p.x >= low.x && p.x <= high.x && p.z >= low.z && p.z <= high.z && p.y <= high.y;
        (inCart ? cart : figure).push_back(part);
    }
}

CustomerBehavior* CustomerBehavior::Create(const FinishCustomer& record, engine::SceneObject& parent,
                                           engine::SceneObject* barContainer)
{
    engine::SceneObject* object = engine::SceneObject::Create("Customer", &parent);
    object->GetTransform().SetLocal(record.position, engine::Transform::EulerToQuat(record.rotation),
                                    glm::vec3(1.0f));
    std::vector<PrimitivePart> figureParts;
    std::vector<PrimitivePart> cartParts;
    SplitParts(record, figureParts, cartParts);
    AddLook("Figure", *object, figureParts);
    engine::SceneObject* cart = AddLook("Cart", *object, cartParts);
    auto* box = cart->AddComponent<engine::BoxCollider>();
    // The record gives the box in the customer's frame. AddLook sets no transform on the cart
    // child, so the same numbers hold there, and RestingCartToWorld can work from the customer's
    // pose alone.
    box->SetCenter(record.cartCenter);
    box->SetSize(record.cartSize);
    // Only its shape is read: the flying props have their colliders off, and nothing should bump into it.
    box->SetEnabled(false);

    auto* customer = object->AddComponent<CustomerBehavior>();
    customer->cartCollider = box;
    // Has to be set before MakeMarks, which places both marks at this offset.
    customer->fillBarOffset = record.fillBarOffset;
    customer->animator = object->AddComponent<engine::Animator>(SharedAnimations());
    customer->MakeFillBar(barContainer != nullptr ? barContainer : object);
    customer->MakeMarks();
    return customer;
}

void CustomerBehavior::MakeMarks()
{
    // A round green badge for a full cart, a flat grey drop for an empty one: told apart by colour and
    // shape even where the figures are a few dozen pixels tall.
    PrimitivePart happyPart;
    happyPart.shape = PrimitiveShape::Sphere;
    happyPart.scale = glm::vec3(0.8f);
    happyPart.color = HAPPY_COLOR;
    PrimitivePart sadPart;
    sadPart.shape = PrimitiveShape::Sphere;
    sadPart.scale = glm::vec3(0.8f, 0.35f, 0.8f);
    sadPart.color = SAD_COLOR;
    engine::SceneObject& own = GetSceneObject();
    engine::SceneObject* happyObject = AddLook("Happy Mark", own, {happyPart});
    engine::SceneObject* sadObject = AddLook("Sad Mark", own, {sadPart});
    for (engine::SceneObject* mark : {happyObject, sadObject})
    {
        mark->GetTransform().SetLocalPosition(fillBarOffset);
        mark->SetActive(false);
    }
    happyMark = happyObject;
    sadMark = sadObject;
}

void CustomerBehavior::MakeFillBar(engine::SceneObject* container)
{
    engine::SceneObject* bar = engine::SceneObject::Create("Fill Bar", container);
    auto* rect = bar->AddComponent<engine::UiRect>();
    rect->SetSize(glm::vec2(BAR_WIDTH, BAR_HEIGHT));
    fillbarFade = bar->AddComponent<engine::CanvasGroup>();
    // The bar is display only, so the group and both images are kept out of pointer hits and
    // cannot block controls beneath them.
    fillbarFade->blocksRaycasts = false;
    fillbarFade->interactable = false;
    auto* back = bar->AddComponent<engine::UiImage>();
    back->color = BAR_BACK_COLOR;
    back->raycastTarget = false;

    engine::SceneObject* fill = engine::SceneObject::Create("Fill", bar);
    auto* fillRect = fill->AddComponent<engine::UiRect>();
    fillRect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    // The anchors stretch the fill over the whole bar and the negative delta takes 4 units off
    // each side: 120 × 22 leaves 112 × 14, with the background showing as a frame.
    fillRect->SetSizeDelta(glm::vec2(-2.0f * BAR_INSET));
    fillbar = fill->AddComponent<engine::UiImage>();
    fillbar->type = engine::UiImage::Type::Filled;
    fillbar->fillMethod = engine::FillGeometry::Method::Horizontal;
    fillbar->color = BAR_FILL_COLOR;
    fillbar->raycastTarget = false;
    fillbar->SetFillAmount(0.0f);
    fillBarObject = bar;
    // Hidden until the bar has been placed over the customer.
    bar->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void CustomerBehavior::OnDestroy()
{
    // Both tweens write to components of the bar, so they are stopped before it is destroyed
    // below.
    fillCase.Kill();
    barFade.Kill();
    // The bar lives in the user interface, not below the customer: it goes with the customer.
    if (engine::SceneObject* bar = fillBarObject.Get(); bar != nullptr && !bar->GetTransform().IsChildOf(GetTransform()))
    {
        engine::SceneObject::Destroy(bar);
    }
}

void CustomerBehavior::OnLateUpdate()
{
    PlaceFillBar();
}

void CustomerBehavior::PlaceFillBar()
{
    engine::SceneObject* bar = fillBarObject.Get();
    // A bar below the customer has no interface parent to be placed in; it keeps the zero scale
    // from MakeFillBar and serves only to hold the fill amount.
    if (bar == nullptr || bar->GetTransform().IsChildOf(GetTransform()))
    {
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    engine::UiSystem* ui = engine::UiSystem::Current();
    engine::Transform* parent = bar->GetTransform().GetParent();
    auto* parentRect = parent != nullptr ? parent->GetSceneObject().GetComponent<engine::UiRect>() : nullptr;
    if (camera == nullptr || ui == nullptr || parentRect == nullptr)
    {
        return;
    }
    // The offset is turned with the customer but not scaled, so the bar stays at its full height
    // while the figure is still growing in.
    const glm::vec3 world = GetTransform().GetPosition() + GetTransform().GetRotation() * fillBarOffset;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera can still yield x and y that look valid on screen, so depth is
    // tested before they are used.
    if (screen.z <= 0.0f)
    {
        bar->GetTransform().SetLocalScale(glm::vec3(0.0f)); // behind the camera
        return;
    }
    const glm::vec2 local = ui->ScreenToLocal(*parentRect, glm::vec2(screen));
    // Full scale also brings the bar back after it was hidden at creation or behind the camera.
    bar->GetTransform().SetLocal(glm::vec3(local, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

void CustomerBehavior::Spawn(int32_t requiredAmount)
{
    assert(requiredAmount >= 0);
    engine::Transform& transform = GetTransform();
    // Read before the scale is zeroed: it is both the goal of the pop-in and the scale that
    // flights are aimed with.
    restScale = transform.GetLocalScale();
    transform.SetLocalScale(glm::vec3(0.0f));
    gamekit::Tween::DoScale(transform, restScale, POP_DURATION)
        .SetDelay(engine::Random::Global().Range(0.0f, POP_MAX_DELAY))
        .SetEasing(gamekit::Ease::SineOut);

    barFade.Kill();
    if (fillbarFade != nullptr)
    {
        fillbarFade->alpha = 0.0f;
        barFade = gamekit::Tween::DoAlpha(*fillbarFade, 1.0f, POP_DURATION);
    }
    SetFill(0.0f);

    filledAmount = 0;
    realFilledAmount = 0;
    requiredItemsAmount = requiredAmount;
    // One cell is laid out per required prop, and CartLoad treats a count below 1 as 1. Without a
    // collider the default load has cell size 0, which sends FitIntoCart to its random point.
    load = cartCollider != nullptr ? CartLoad(cartCollider->GetCenter(), cartCollider->GetSize(), requiredAmount)
                                   : CartLoad();
    pitchMultiplier = 1.0f;
    happy = false;
    sad = false;
}

// Not the pop-in's passing scale but the resting one, so a launch during the pop-in still aims at the
// finished cart.
glm::mat4 CustomerBehavior::RestingCartToWorld() const
{
    const engine::Transform& own = GetTransform();
    const engine::Transform* parent = own.GetParent();
    const glm::mat4 parentToWorld = parent != nullptr ? parent->GetLocalToWorldMatrix() : glm::mat4(1.0f);
    // Applied from right to left: rest scale, rotation, translation, then the parent. Another
    // order would shift or skew the aim of a turned or scaled customer.
    return parentToWorld * glm::translate(glm::mat4(1.0f), own.GetLocalPosition()) *
           glm::mat4_cast(own.GetLocalRotation()) * glm::scale(glm::mat4(1.0f), restScale);
}

glm::vec3 CustomerBehavior::GetRandomPosInCart() const
{
    glm::vec3 center(0.0f);
    // With no collider, half of this size minus the margin is zero on each axis, so the result is
    // the customer's own origin.
    glm::vec3 size(2.0f * FinishCustomer::CART_MARGIN);
    if (cartCollider != nullptr)
    {
        center = cartCollider->GetCenter();
        size = cartCollider->GetSize();
    }
    // Drawn in the cart's own frame and then turned with it, so the point lies inside the cart however
    // the customer stands (the world box of a turned cart is larger than the cart).
    const glm::vec3 room = glm::max(size * 0.5f - glm::vec3(FinishCustomer::CART_MARGIN), glm::vec3(0.0f));
    engine::Random& random = engine::Random::Global();
    // The room was clamped at zero, so on an axis where the cart is thinner than twice the margin
    // the point falls on the centre line instead of the range turning inside out.
    const glm::vec3 offset(random.Range(-room.x, room.x), random.Range(-room.y, room.y),
                           random.Range(-room.z, room.z));
    return glm::vec3(RestingCartToWorld() * glm::vec4(center + offset, 1.0f));
}

bool CustomerBehavior::AddItemToCart(PropBehavior& prop)
{
    engine::Transform& flying = prop.GetTransform();
    // The slot is the count before this prop is added, so the first prop gets slot 0. The call
    // also shrinks the prop, which therefore starts its flight at its final size.
    const glm::vec3 end = FitIntoCart(prop, filledAmount);
    const glm::vec3 start = flying.GetPosition();
    // Both handles are raised by 5, and at the curve's midpoint they weigh 3/8 each, so the arc
    // passes 3.75 above the middle of the straight line.
    const glm::vec3 k1 = start + glm::vec3(0.0f, FLIGHT_HEIGHT, 0.0f);
    const glm::vec3 k2 = end + glm::vec3(0.0f, FLIGHT_HEIGHT, 0.0f);
    // Held as a Ref because the prop may be gone before the flight ends. The tween then moves
    // nothing, but its completion still counts as a landing.
    engine::Ref<engine::SceneObject> propObject(&prop.GetSceneObject());
    gamekit::Tween::DoFloat(0.0f, 1.0f, FLIGHT_DURATION,
                            [propObject, start, k1, k2, end](float t) {
                                if (engine::SceneObject* object = propObject.Get())
                                {
                                    object->GetTransform().SetPosition(Bezier(start, k1, k2, end, t));
                                }
                            })
        .SetEasing(gamekit::Ease::SineOut)
        .SetTarget(this)
        .OnComplete([this] { OnItemLanded(); });

    gamekit::Tween::DelayedCall(SOUND_DELAY, [this] {
        const float now = static_cast<float>(engine::Time::GameTime());
        // Launches close together share one sound: if two calls come 0.01 s apart, the second is
        // under the 0.02 s interval and neither plays nor raises the pitch.
        if (now > prevSoundTime + soundInterval)
        {
            prevSoundTime = now;
            // Raised before playing, so the first sound after Spawn is already at 1.02 and the
            // second at about 1.04.
            pitchMultiplier *= PITCH_STEP;
            gamekit::AudioController::PlaySound(LANDING_SOUND, 1.0f, pitchMultiplier);
            gamekit::HapticController::Vibrate(VIBRATION_MS);
        }
    }).SetTarget(this);

    // Counted at launch, not at landing: with 3 required, the third call returns true while props
    // may still be in the air, and the caller can turn to the next customer.
    filledAmount += 1;
    // A customer that takes nothing (never authored so) counts as served, so the next one is reached.
    return filledAmount >= requiredItemsAmount;
}

glm::vec3 CustomerBehavior::FitIntoCart(PropBehavior& prop, std::int32_t slot)
{
    // Without a box, a mesh to measure or a usable cell, the prop keeps its size and flies to a
    // random point in the cart.
    if (cartCollider == nullptr || prop.meshRenderer == nullptr || prop.meshRenderer->GetMesh() == nullptr ||
        load.Cell() <= 0.0f)
    {
        return GetRandomPosInCart();
    }
    // Measured as it will fly (turned, not moving), in the cart's frame: scaled down to its cell and
    // aimed so that its middle lands in the middle of the cell.
    engine::Transform& transform = prop.GetTransform();
    const glm::mat4 cartToWorld = RestingCartToWorld();
    const glm::mat4 worldToCart = glm::inverse(cartToWorld);
    // Going through world space into the cart's frame includes the prop's current rotation and
    // scale, so the size is measured along the same axes as the cells.
    const engine::Bounds inCart =
        prop.meshRenderer->GetMesh()->GetBounds().Transformed(worldToCart * transform.GetLocalToWorldMatrix());
    const glm::vec3 size = inCart.Size();
    const float largest = std::max({size.x, size.y, size.z});
    // Props are only ever made smaller. With a cell of 0.5 and a largest side of 1.9, the factor
    // is 0.5 × 0.95 / 1.9 = 0.25. An extent of zero keeps the scale and avoids the division.
    const float shrink = largest > 0.0f ? std::min(1.0f, load.Cell() * CELL_FILL / largest) : 1.0f;
    transform.SetLocalScale(transform.GetLocalScale() * shrink);
    const glm::vec3 pivot(worldToCart * glm::vec4(transform.GetPosition(), 1.0f));
    // The flight moves the pivot, not the middle of the mesh, and the gap between them shrinks
    // with the prop. If the middle lies 0.4 above the pivot and the factor is 0.25, the pivot is
    // aimed 0.1 below the cell's centre.
    const glm::vec3 end = load.SlotCenter(slot) - (inCart.center - pivot) * shrink;
    return glm::vec3(cartToWorld * glm::vec4(end, 1.0f));
}

void CustomerBehavior::OnItemLanded()
{
    realFilledAmount += 1;
    // A landing can come while the bar still follows the previous one; two tweens on the same fill
    // amount would fight.
    fillCase.Kill();
    if (fillbar != nullptr && requiredItemsAmount > 0)
    {
        // Landed over required, such as 2 of 5 for 0.4, capped so that extra props cannot push the
        // bar past full.
        const float target = std::min(1.0f, static_cast<float>(realFilledAmount) /
                                                static_cast<float>(requiredItemsAmount));
        fillCase = gamekit::Tween::DoFillAmount(*fillbar, target, FILL_DURATION);
    }
    // Tested for equality so that the cheer starts once, on the landing that completes the order,
    // and not again for any extra prop.
    if (realFilledAmount == requiredItemsAmount)
    {
        GetHappy();
    }
}

float CustomerBehavior::Fill() const
{
    // This is the amount currently shown, so during a fill tween it trails the share that has
    // really landed.
    return fillbar != nullptr ? fillbar->GetFillAmount() : 0.0f;
}

void CustomerBehavior::SetFill(float amount)
{
    // A running tween would otherwise overwrite the amount set here on its next step.
    fillCase.Kill();
    if (fillbar != nullptr)
    {
        fillbar->SetFillAmount(amount);
    }
}

void CustomerBehavior::FadeOutBar()
{
    // The fade-in from Spawn may still be running on the same alpha, so it is stopped before the
    // fade-out begins.
    barFade.Kill();
    if (fillbarFade != nullptr)
    {
        barFade = gamekit::Tween::DoAlpha(*fillbarFade, 0.0f, BAR_FADE_OUT);
    }
}

void CustomerBehavior::GetHappy()
{
    happy = true;
    FadeOutBar();
    // The mark sits where the bar was and does not depend on the animator, so the outcome shows
    // even when the figure cannot be animated.
    if (engine::SceneObject* mark = happyMark.Get())
    {
        mark->SetActive(true);
    }
    if (animator != nullptr)
    {
        animator->SetTrigger(HAPPY_TRIGGER);
    }
}

// Does not look at happy or at the counters: the caller decides which customers were let down, and
// props still in flight are left to land.
void CustomerBehavior::GetSad()
{
    sad = true;
    FadeOutBar();
    if (engine::SceneObject* mark = sadMark.Get())
    {
        mark->SetActive(true);
    }
    if (animator != nullptr)
    {
        animator->SetTrigger(SAD_TRIGGER);
    }
}

} // namespace game
