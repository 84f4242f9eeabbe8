/*
 * Steers the hole with the joystick and makes it grow as temporary money comes in. Init places the
 * hole, takes size and speed from the current upgrade stage and finds holeSizeUpgrade, on which
 * growth and reset depend. In play, OnUpdate moves the hole, while currency gains fill
 * collectedCost until it pays for nextEnergyStage. Growth within a level leaves the upgrade's own
 * level alone, and ResetPlayer returns to that level. The radius is static, shared by the whole
 * game, and its tweens write it through SetRadius.
 */
#include "game/hole/PlayerBehavior.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "game/records/LevelContext.h"
#include "game/hole/GrowthBurst.h"
#include "game/hole/PlayerGraphics.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/ProductData.h"
#include "game/meta/SkinTemplate.h"
#include "game/meta/StoreController.h"
#include "game/meta/UpgradeType.h"

namespace game
{

PlayerBehavior* PlayerBehavior::instance = nullptr;
float PlayerBehavior::radius = PlayerBehavior::INITIAL_RADIUS;
float PlayerBehavior::RadiusSqr = PlayerBehavior::INITIAL_RADIUS * PlayerBehavior::INITIAL_RADIUS;
bool PlayerBehavior::IsMoving = false;
engine::Event<float> PlayerBehavior::OnRadiusChanged;
engine::Event<> PlayerBehavior::OnGrown;

namespace
{

// Half a stage's price in temporary money, truncated like an integer division.
float HalfPrice(const HoleSizeUpgradeStage& stage)
{
    // A stage priced 25 costs 12 in play.
    return static_cast<float>(stage.price / 2);
}

std::string FormatNumber(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

void PlayerBehavior::SetRadius(float value)
{
    // Both values are written before the event, so listeners that read either one find them in
    // step.
    radius = value;
    RadiusSqr = value * value;
    OnRadiusChanged.Invoke(radius);
}

glm::vec3 PlayerBehavior::Position()
{
    return instance != nullptr ? instance->GetTransform().GetPosition() : glm::vec3(0.0f);
}

glm::vec3 PlayerBehavior::Velocity() { return instance != nullptr ? instance->velocity : glm::vec3(0.0f); }

float PlayerBehavior::DistanceSqr(const engine::Transform& transform)
{
    const glm::vec3 offset = Position() - transform.GetPosition();
    return glm::dot(offset, offset);
}

void PlayerBehavior::OnCreate()
{
    instance = this;
}

void PlayerBehavior::OnStart()
{
    joystick = gamekit::Joystick::Instance();
    // The handlers capture this, so the subscriptions are kept as members and OnDestroy resets
    // them before the hole goes.
    currencySubscription = engine::Subscription(
        gamekit::CurrenciesController::GetCurrency(gamekit::CurrencyType::TempMoney).OnCurrencyChanged,
        [this](gamekit::CurrencyType currency, int difference)
        { OnCurrencyAmountChanged(currency, difference); });
    storeSubscription =
        engine::Subscription(StoreController::OnProductSelected(),
                             [this](TabType tab, const ProductData& product) { SwapGraphics(tab, product); });
}

void PlayerBehavior::OnDestroy()
{
    // Unsubscribed first, while upgradeOwner still keeps the upgrade and its event alive.
    upgradeSubscription.Reset();
    upgradeOwner.reset();
    currencySubscription.Reset();
    storeSubscription.Reset();
    radiusCase.Kill();
    moveCase.Kill();
    // A newer hole may have taken over instance in its OnCreate; clearing it without this test
    // would unregister that one.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void PlayerBehavior::OnUpdate()
{
    if (LevelContext::Get().IsGamePlayActive())
    {
        RunningUpdate(engine::Time::DeltaTime());
    }
}

void PlayerBehavior::Init()
{
    GetTransform().SetPosition(LevelContext::Get().SpawnPosition());
    // The flag lets Init run again without subscribing a second time. It stays false when the
    // upgrade is missing, so a later Init looks for it again.
    if (!subscribed)
    {
        holeSizeUpgrade = gamekit::UpgradesController::GetUpgrade<HoleSizeUpgrade>(UpgradeType::HoleSize);
        if (holeSizeUpgrade == nullptr)
        {
            base::Log::Error(
                "PlayerBehavior.Init: no hole-size upgrade is registered; the hole keeps its size");
            return;
        }
        // Held while the hole listens to it, so the subscription never outlives the upgrade's event.
        for (const std::shared_ptr<gamekit::BaseUpgrade>& registered :
             gamekit::UpgradesController::GetUpgrades())
        {
            if (registered.get() == holeSizeUpgrade)
            {
                upgradeOwner = registered;
            }
        }
        upgradeSubscription =
            engine::Subscription(holeSizeUpgrade->OnUpgraded, [this] { OnRadiusChangedCallback(); });
        subscribed = true;
    }

    const HoleSizeUpgradeStage& stage = holeSizeUpgrade->GetCurrentStage();
    SetRadius(stage.holeRadius);
    TakeStageMotion(stage);
    base::Log::Info("maxSpeed========" + FormatNumber(maxSpeed));
    gamekit::CameraController::DoOffsetMultiplier(stage.cameraOffsetMultiplier, 0.0f, gamekit::Ease::Linear);

    SpawnGraphics();
    collectedCost = 0.0f;
    ReadNextStage();
}

void PlayerBehavior::TakeStageMotion(const HoleSizeUpgradeStage& stage)
{
    maxSpeed = stage.maxSpeed;
    // Tied to the speed, so reaching full speed from rest takes the same time at each stage.
    acceleration = maxSpeed * ACCELERATION_PER_SPEED;
}

void PlayerBehavior::ReadNextStage()
{
    const HoleSizeUpgradeStage* next = holeSizeUpgrade->GetNextStage();
    canExpand = next != nullptr;
    if (canExpand)
    {
        // Play starts from the stage after the upgrade's own level. When there is none, expandCost
        // keeps its old value and canExpand keeps it from being used.
        nextEnergyStage = holeSizeUpgrade->GetUpgradeLevel() + 1;
        expandCost = HalfPrice(*next);
    }
    ShowEnergy();
}

void PlayerBehavior::ShowEnergy()
{
    if (graphics != nullptr)
    {
        graphics->SetEnergyActive(canExpand);
    }
}

void PlayerBehavior::RunningUpdate(float deltaTime)
{
    joystick = gamekit::Joystick::Instance();
    const glm::vec2 input =
        joystick != nullptr && joystick->IsTouched() ? joystick->GetInput() : glm::vec2(0.0f);
    const bool touching = glm::dot(input, input) > TOUCH_THRESHOLD_SQR;
    if (touching && !IsMoving)
    {
        // Every new push starts from rest.
        IsMoving = true;
        speed = 0.0f;
    }
    else if (!touching && IsMoving)
    {
        // After a release speed still runs down, but with zero input the direction is zero too, so
        // the hole stops at once.
        IsMoving = false;
    }

    const float target = glm::length(input) * maxSpeed;
    const float step = acceleration * deltaTime;
    // Moves speed towards target by at most one step and never past it: with a step of 0.5, 3.8
    // rises to a target of 4, not to 4.3.
    speed = speed < target ? std::min(speed + step, target) : std::max(speed - step, target);

    float yaw = 0.0f;
    if (const engine::Camera* camera = engine::Camera::Main())
    {
        // Only the camera's yaw is applied, so its tilt can't turn the movement off the ground
        // plane.
        yaw = glm::radians(camera->GetTransform().GetEulerAngles().y);
    }
    const glm::vec3 direction =
        glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(input.x, 0.0f, input.y);

    // std::clamp needs a lower limit no greater than the upper one; the min in the z limit below
    // guarantees that.
    const LevelBounds& bounds = LevelContext::Get().Bounds();
    glm::vec3 position = GetTransform().GetPosition() + direction * deltaTime * speed;
    position.x = std::clamp(position.x, bounds.minX, bounds.maxX);
    // Back in z as far as the spawn point, forward to the farthest placement.
    position.z =
        std::clamp(position.z, std::min(bounds.minY - radius - BACK_MARGIN, bounds.maxY), bounds.maxY);
    // Taken from the clamped move, so a hole pressed against a border reports no motion in that
    // direction. A frame of zero length gives zero instead of a division by zero.
    velocity = deltaTime > 0.0f ? (position - GetTransform().GetPosition()) / deltaTime : glm::vec3(0.0f);
    GetTransform().SetPosition(position);
}

void PlayerBehavior::OnCurrencyAmountChanged(gamekit::CurrencyType /*currency*/, int difference)
{
    // Spending, money that arrives outside play and money gained after the last stage do not count
    // towards growth.
    if (difference <= 0 || !LevelContext::Get().IsGamePlayActive() || !canExpand || holeSizeUpgrade == nullptr)
    {
        return;
    }
    collectedCost += static_cast<float>(difference);
    if (collectedCost < expandCost)
    {
        if (graphics != nullptr)
        {
            // collectedCost is never negative and is below expandCost here, so the divisor is
            // above 0.
            graphics->SetEnergy(collectedCost / expandCost);
        }
        return;
    }

    // One growth per change; a surplus counts towards the next one.
    collectedCost -= expandCost;
    // With 8 saved, a cost of 10 and a gain of 5, the hole grows and 3 stay over; if the next
    // stage costs 12, the display then shows 0.25. The stage is only looked up, without raising
    // the upgrade's level, so this growth lasts until ResetPlayer or Init reads the current stage
    // again.
    const HoleSizeUpgradeStage* stage = holeSizeUpgrade->GetStage(nextEnergyStage);
    if (stage != nullptr)
    {
        const float duration = holeSizeUpgrade->TransitionDuration();
        const gamekit::Ease ease = holeSizeUpgrade->TransitionEase();
        DoRadius(stage->holeRadius, duration).SetEasing(ease);
        TakeStageMotion(*stage);
        gamekit::CameraController::DoOffsetMultiplier(stage->cameraOffsetMultiplier, duration, ease);
        GrowthBurst::Play(*this, stage->holeRadius, duration, ease, nextEnergyStage);
        OnGrown.Invoke();
    }

    ++nextEnergyStage;
    const HoleSizeUpgradeStage* following = holeSizeUpgrade->GetStage(nextEnergyStage);
    canExpand = following != nullptr;
    ShowEnergy();
    if (canExpand)
    {
        expandCost = HalfPrice(*following);
        if (graphics != nullptr)
        {
            graphics->SetEnergy(expandCost > 0.0f ? collectedCost / expandCost : 1.0f);
        }
    }
}

void PlayerBehavior::OnRadiusChangedCallback()
{
    const HoleSizeUpgradeStage& stage = holeSizeUpgrade->GetCurrentStage();
    const float duration = holeSizeUpgrade->TransitionDuration();
    const gamekit::Ease ease = holeSizeUpgrade->TransitionEase();
    if (duration > 0.0f)
    {
        DoRadius(stage.holeRadius, duration).SetEasing(ease);
    }
    else
    {
        // A radius tween still running would overwrite the value set here on its next step.
        radiusCase.Kill();
        SetRadius(stage.holeRadius);
    }
    TakeStageMotion(stage);
    gamekit::CameraController::DoOffsetMultiplier(stage.cameraOffsetMultiplier, duration, ease);
    ReadNextStage();
    collectedCost = 0.0f;

    // The level runtime moves the spawn point for the new radius in its own handler of the same event,
    // which may run after this one: glide there on the next frame.
    const engine::Ref<PlayerBehavior> self(this);
    gamekit::Tween::NextFrame(
        [self]
        {
            // The hole may be destroyed during the wait, and OnDestroy does not cancel this call,
            // so the Ref is tested before use.
            if (self.IsAlive())
            {
                self->MoveTo(LevelContext::Get().SpawnPosition(), RESPAWN_MOVE_SECONDS);
            }
        });
}

gamekit::TweenCase PlayerBehavior::DoRadius(float targetRadius, float time)
{
    // Only one radius tween runs at a time. The new one starts from the radius reached so far, so
    // an interrupted growth carries on without a jump.
    radiusCase.Kill();
    radiusCase = gamekit::Tween::DoFloat(radius, targetRadius, time, [](float value) { SetRadius(value); });
    radiusCase.SetTarget(this);
    return radiusCase;
}

void PlayerBehavior::MoveTo(const glm::vec3& target, float seconds)
{
    moveCase.Kill();
    moveCase = gamekit::Tween::DoMove(GetTransform(), target, seconds).SetEasing(gamekit::Ease::SineInOut);
}

void PlayerBehavior::MoveToStart()
{
    // Otherwise only RunningUpdate writes velocity, so outside play Velocity would go on reporting
    // the last push.
    velocity = glm::vec3(0.0f); // the glide back is no running motion
    MoveTo(LevelContext::Get().SpawnPosition(), FINISH_SECONDS);
    DoRadius(FINISH_RADIUS, FINISH_SECONDS).SetEasing(gamekit::Ease::SineInOut);
}

void PlayerBehavior::ResetPlayer(bool completely)
{
    if (holeSizeUpgrade == nullptr)
    {
        return;
    }
    if (completely)
    {
        // Must come before GetCurrentStage, or the hole would take the size and speed of the level
        // being given up.
        holeSizeUpgrade->ResetUpgrade();
    }
    const HoleSizeUpgradeStage& stage = holeSizeUpgrade->GetCurrentStage();
    TakeStageMotion(stage);
    DoRadius(stage.holeRadius, RESET_RADIUS_SECONDS);
    gamekit::CameraController::DoOffsetMultiplier(stage.cameraOffsetMultiplier,
                                                  holeSizeUpgrade->TransitionDuration(),
                                                  holeSizeUpgrade->TransitionEase());
    ReadNextStage();
    if (graphics != nullptr)
    {
        graphics->SetEnergy(0.0f);
    }
    collectedCost = 0.0f;
}

void PlayerBehavior::SpawnGraphics()
{
    const SkinTemplate* skin = StoreController::GetSelectedSkinObject(TabType::Skins);
    static const SkinTemplate plainSkin;
    if (skin == nullptr)
    {
        base::Log::Warning("PlayerBehavior.SpawnGraphics: no skin is selected; the hole wears a plain one");
        skin = &plainSkin;
    }
    graphics = PlayerGraphics::Spawn(*skin, &GetSceneObject());
    graphics->Init();
    graphics->SetEnergy(0.0f);
}

void PlayerBehavior::SwapGraphics(TabType tab, const ProductData& /*product*/)
{
    if (tab != TabType::Skins)
    {
        return;
    }
    if (graphics != nullptr)
    {
        engine::SceneObject::Destroy(&graphics->GetSceneObject());
        graphics = nullptr;
    }
    // Reads the selected skin from StoreController itself, which is why the product argument goes
    // unused.
    SpawnGraphics();
    if (holeSizeUpgrade != nullptr)
    {
        canExpand = holeSizeUpgrade->GetNextStage() != nullptr;
    }
    // The energy display belonged to the destroyed graphics, so its on or off state has to be
    // applied to the new ones.
    ShowEnergy();
}

void PlayerBehavior::Shutdown()
{
    // The ground of the next session is built around the hole before the hole sets its own radius:
    // left at the last session's radius, the ground (and every prop resting on it) came out different.
    instance = nullptr;
    radius = INITIAL_RADIUS;
    RadiusSqr = INITIAL_RADIUS * INITIAL_RADIUS;
    IsMoving = false;
    // Static events outlive the session, so handlers left in them would still be called in the
    // next one.
    OnRadiusChanged.Clear();
    OnGrown.Clear();
    PlayerGraphics::Shutdown();
}

} // namespace game
