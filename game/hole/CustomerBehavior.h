#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/hole/CartLoad.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "gamekit/tween/TweenCase.h"
#include "game/records/FinishCustomer.h"

namespace engine
{
class Animator;
struct AnimatorController;
class BoxCollider;
class CanvasGroup;
class UiImage;
} // namespace engine

namespace game
{

class PropBehavior;

/// One customer of the finish scene: a low-poly figure with a shopping cart and a fill bar floating over
/// its head. Swallowed props fly in an arc into the cart; the bar follows what has landed, and the
/// figure cheers ("HAPPY") once the cart holds everything it asked for, or hangs its head ("SAD") when
/// the props run out first.
///
///     Waiting (bar rising) → Happy (cart full, bar faded) | Sad (props ran out, bar faded)
///
/// The figure is the child "Figure", the cart the child "Cart" (its disabled box collider marks the load
/// space); the animator on the customer moves the figure only, so what lies in the cart stays put.
class CustomerBehavior : public engine::Component
{
public:
    /// The animator's trigger ids of "HAPPY" and "SAD".
    static const std::int32_t HAPPY_TRIGGER;
    static const std::int32_t SAD_TRIGGER;
    /// Resource of the customers' animations (states Idle, Happy, Cheer, Sad, Gloom).
    static constexpr const char* ANIMATOR_RESOURCE = "Templates/Finish/CustomerAnimator";

    /// The pop-in: seconds, and the largest random delay before it.
    static constexpr float POP_DURATION = 0.4f;
    static constexpr float POP_MAX_DELAY = 0.2f;
    /// A prop's flight into the cart: seconds, and how far above the straight line the arc's handles lie.
    static constexpr float FLIGHT_DURATION = 0.5f;
    static constexpr float FLIGHT_HEIGHT = 5.0f;
    /// Seconds the bar takes to follow a landing, and to fade out at the end.
    static constexpr float FILL_DURATION = 0.1f;
    static constexpr float BAR_FADE_OUT = 0.3f;
    /// The landing sound follows the launch after this delay, 2 % higher each time, at most once per
    /// `soundInterval`, with a short vibration.
    static constexpr float SOUND_DELAY = 0.1f;
    static constexpr float PITCH_STEP = 1.02f;
    static constexpr int VIBRATION_MS = 10;
    static constexpr const char* LANDING_SOUND = "BounceSpawn";
    /// The marks that show a served and a let-down customer from afar, over its head where the bar was.
    static constexpr glm::vec4 HAPPY_COLOR{0.32f, 0.81f, 0.4f, 1.0f};
    static constexpr glm::vec4 SAD_COLOR{0.45f, 0.5f, 0.6f, 1.0f};
    /// A delivered prop takes up to this share of its cell of the cart (CartLoad), a little air between.
    static constexpr float CELL_FILL = 0.95f;
    /// Size of the fill bar in canvas units.
    static constexpr float BAR_WIDTH = 120.0f;
    static constexpr float BAR_HEIGHT = 22.0f;

    /// The customer's animator (on the customer's own object).
    engine::Animator* animator = nullptr;
    /// Marks the cart's load space (on the child "Cart"; disabled, it takes no part in physics).
    engine::BoxCollider* cartCollider = nullptr;
    /// The fill bar: its alpha group and its filled image.
    engine::CanvasGroup* fillbarFade = nullptr;
    engine::UiImage* fillbar = nullptr;
    /// Where the bar floats, in the customer's frame.
    glm::vec3 fillBarOffset{0.0f, 2.5f, 0.0f};
    /// The running fill tween.
    gamekit::TweenCase fillCase;
    /// The rising landing sound and its rate limit.
    float pitchMultiplier = 1.0f;
    float prevSoundTime = -1.0f;
    float soundInterval = 0.02f;

    /// Builds a customer from its record under the finish scene `parent`; its fill bar goes below
    /// `barContainer` (a user-interface element that the bar is placed in every frame), or below the
    /// customer itself when there is none (it then only holds the numbers).
    static CustomerBehavior* Create(const FinishCustomer& record, engine::SceneObject& parent,
                                    engine::SceneObject* barContainer);
    /// Splits a customer's look into the cart (parts standing in or under the cart's load space, within
    /// a small tolerance: floor, walls, handle, wheels) and the figure (everything else).
    static void SplitParts(const FinishCustomer& record, std::vector<PrimitivePart>& figure,
                           std::vector<PrimitivePart>& cart);
    /// The shared animations of every customer (null, logged once, when the resource is missing).
    static std::shared_ptr<const engine::AnimatorController> SharedAnimations();

    /// Pops in and waits for `requiredAmount` props; the bar starts empty and fades in.
    void Spawn(int32_t requiredAmount);
    /// Sends a prop on its flight into the cart, sized to lie in a cell of the cart's load of its own;
    /// true when this customer has now been sent all it takes.
    bool AddItemToCart(PropBehavior& prop);
    /// The cells of the cart's load space, for the props this customer takes (set by Spawn).
    const CartLoad& Load() const { return load; }
    /// The cart's load space in world space through the customer's resting pose.
    glm::mat4 RestingCartToWorld() const;
    /// A landing point inside the cart's load space, kept `FinishCustomer::CART_MARGIN` from its sides.
    glm::vec3 GetRandomPosInCart() const;
    /// The cart is full: the bar fades, the figure cheers.
    void GetHappy();
    /// The props ran out: the bar fades, the figure hangs its head.
    void GetSad();

    /// Props this customer takes, props sent to it, and props that have landed in its cart.
    int32_t RequiredItemsAmount() const { return requiredItemsAmount; }
    int32_t FilledAmount() const { return filledAmount; }
    int32_t RealFilledAmount() const { return realFilledAmount; }
    /// The fill bar's amount, 0..1.
    float Fill() const;
    void SetFill(float amount);
    /// The scale the customer pops back to.
    const glm::vec3& RestScale() const { return restScale; }
    /// True once the customer turned happy, or sad.
    bool IsHappy() const { return happy; }
    bool IsSad() const { return sad; }
    /// The happy and the sad mark (children "Happy Mark" and "Sad Mark", shown by GetHappy and GetSad).
    engine::SceneObject* HappyMark() const { return happyMark.Get(); }
    engine::SceneObject* SadMark() const { return sadMark.Get(); }
    /// The fill bar's object (null when it was never made).
    engine::SceneObject* FillBarObject() const { return fillBarObject.Get(); }

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void MakeFillBar(engine::SceneObject* container);
    void PlaceFillBar();
    void OnItemLanded();
    void FadeOutBar();
    glm::vec3 FitIntoCart(PropBehavior& prop, std::int32_t slot);

    int32_t requiredItemsAmount = 0;
    int32_t filledAmount = 0;
    int32_t realFilledAmount = 0;
    glm::vec3 restScale{1.0f};
    CartLoad load;
    bool happy = false;
    bool sad = false;
    engine::Ref<engine::SceneObject> fillBarObject;
    engine::Ref<engine::SceneObject> happyMark;
    engine::Ref<engine::SceneObject> sadMark;
    void MakeMarks();
    gamekit::TweenCase barFade;
};

} // namespace game
