#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/meta/TabType.h"
#include "gamekit/currency/CurrencyType.h"
#include "gamekit/tween/TweenCase.h"

namespace engine
{
class Transform;
} // namespace engine

namespace gamekit
{
class BaseUpgrade;
class Joystick;
} // namespace gamekit

namespace game
{

class HoleSizeUpgrade;
class PlayerGraphics;
struct HoleSizeUpgradeStage;
struct ProductData;

/// The player: a hole that slides over the ground. It moves from the on-screen joystick relative to the
/// camera's heading, stays inside the level's rectangle, and owns the radius that the ground's opening,
/// the inner wall, the props' reach and the income text read. Radius and top speed come from the
/// hole-size upgrade; during play the hole also grows by itself: the temporary money earned fills an
/// energy bar, and a full bar takes the hole to the next hole-size stage for the rest of the attempt
/// (the saved upgrade level stays as bought).
///
/// One hole exists for the whole run; its radius, position and radius-changed event are shared statics.
class PlayerBehavior : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// The initial radius before any stage is read.
    static constexpr float INITIAL_RADIUS = 5.0f;
    /// The hole accelerates at this many times its top speed per second.
    static constexpr float ACCELERATION_PER_SPEED = 5.0f;
    /// Joystick inputs with a squared length up to this do not move the hole.
    static constexpr float TOUCH_THRESHOLD_SQR = 0.1f;
    /// How far the hole may go back in z before the nearest placement, besides one radius.
    static constexpr float BACK_MARGIN = 3.0f;
    /// The radius tween of a stage reset after a level, in seconds.
    static constexpr float RESET_RADIUS_SECONDS = 0.6f;
    /// The glide back to the spawn point after a stage bought in the menu.
    static constexpr float RESPAWN_MOVE_SECONDS = 0.2f;
    /// The finish: the hole glides to the spawn point and takes this radius.
    static constexpr float FINISH_SECONDS = 1.0f;
    static constexpr float FINISH_RADIUS = 2.0f;

    /// The hole, set at creation.
    static PlayerBehavior* instance;
    /// The hole's radius in world units; write it through SetRadius so that RadiusSqr and the event follow.
    static float radius;
    /// Always radius².
    static float RadiusSqr;
    /// True while the player holds the joystick beyond the dead zone.
    static bool IsMoving;
    /// Raised with the new radius on every change, every step of a radius tween included.
    static engine::Event<float> OnRadiusChanged;
    /// Raised when the hole grows by itself during play (the in-game page shows its growth text).
    static engine::Event<> OnGrown;

    /// The hole (null before one exists).
    static PlayerBehavior* Player() { return instance; }
    static float Radius() { return radius; }
    /// Sets the radius and RadiusSqr, then raises OnRadiusChanged.
    static void SetRadius(float value);
    /// The hole's world position (the origin while there is no hole).
    static glm::vec3 Position();
    /// How fast the hole moved over the ground in its last running frame, in units per second.
    static glm::vec3 Velocity();
    /// Squared 3-D distance between the hole's position and the transform's.
    static float DistanceSqr(const engine::Transform& transform);

    /// The current skin (a child of the hole).
    PlayerGraphics* graphics = nullptr;
    HoleSizeUpgrade* holeSizeUpgrade = nullptr;
    /// The joystick steering the hole (the scene's joystick, found on the first frame).
    gamekit::Joystick* joystick = nullptr;
    /// Current speed, top speed of the stage, and acceleration (maxSpeed × 5), in units per second (²).
    float speed = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    /// Ground covered per second in the last running frame (zero against the level's edge).
    glm::vec3 velocity{0.0f};
    /// The running radius tween.
    gamekit::TweenCase radiusCase;
    /// True once the hole listens to the hole-size upgrade.
    bool subscribed = false;
    /// Whether a next hole-size stage exists to grow into, and what growing there costs in temporary
    /// money (half its price, truncated).
    bool canExpand = false;
    float expandCost = 0.0f;
    /// Temporary money gathered towards the next growth.
    float collectedCost = 0.0f;
    /// The stage the next growth reaches.
    int nextEnergyStage = 0;

    /// Places the hole at the level's spawn point, reads the hole-size stage (radius, speed, camera
    /// distance), puts on the selected skin and sets up growth. Called once when the first level loads.
    void Init();
    /// One frame of steering (only while play is active).
    void RunningUpdate(float deltaTime);
    /// Growth from temporary money earned during play.
    void OnCurrencyAmountChanged(gamekit::CurrencyType currency, int difference);
    /// A hole-size stage was bought or reset: take its radius, speed and camera distance and glide back
    /// to the spawn point.
    void OnRadiusChangedCallback();
    /// Tweens the radius to `targetRadius` over `time` seconds, writing it at every step. A running radius
    /// tween is stopped first, so two never fight over the radius.
    gamekit::TweenCase DoRadius(float targetRadius, float time);
    /// The finish: glide to the spawn point and shrink to FINISH_RADIUS.
    void MoveToStart();
    /// After a level: back to the current stage (with `completely`, the hole-size upgrade first returns
    /// to its first stage).
    void ResetPlayer(bool completely);
    /// Puts on the skin selected in the store.
    void SpawnGraphics();
    /// A skin was selected in the store: wear it.
    void SwapGraphics(TabType tab, const ProductData& product);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void TakeStageMotion(const HoleSizeUpgradeStage& stage);
    void ReadNextStage();
    void ShowEnergy();
    void MoveTo(const glm::vec3& target, float seconds);

    gamekit::TweenCase moveCase;
    std::shared_ptr<gamekit::BaseUpgrade> upgradeOwner;
    engine::Subscription upgradeSubscription;
    engine::Subscription currencySubscription;
    engine::Subscription storeSubscription;
};

} // namespace game
