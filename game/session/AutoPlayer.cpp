#include "game/session/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/alert/AlertOK.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/meta/UIMainMenu.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/RevivePanel.h"
#include "game/meta/UILevelCompleteBase.h"
#include "game/meta/UpgradeButtonBehaviour.h"

namespace game
{
namespace
{
// The finish page, when the level has one: held to serve the customers.
constexpr const char* FINISH_PAGE = "Canvas/Finish";
// Closer than this many radii to its target the hole holds still over it.
constexpr float HOLD_STILL_RADII = 0.15f;
// The joystick's smallest deflection that still moves the hole (its touch threshold is 0.1 squared).
constexpr float SLOW_DEFLECTION = 0.4f;
// Inside this many radii of its target the hole slows down to stop over it.
constexpr float FALLING_RADII = 0.5f;
// The hole holds still no nearer than this to where it aims (its slowest speed covers 0.07 a frame).
constexpr float MIN_AIM = 0.1f;
// A woken prop whose pivot has sunk this far below the ground is on its way down into the hole.
constexpr float FALLING_DEPTH = 0.15f;

// True when the prop is awake and already sinking into the opening. (A prop that tumbled off a stack
// onto the ground is not falling: it still waits to be fetched.)
bool IsFalling(const PropBehavior& prop)
{
    return prop.IsActive() && prop.GetTransform().GetPosition().y < -FALLING_DEPTH;
}

bool IsAvailable(const PropBehavior& prop)
{
    return !prop.IsEaten() && prop.GetSceneObject().IsActiveSelf();
}
} // namespace

glm::vec2 AutoPlayer::JoystickFor(const glm::vec2& worldDirection, float cameraYawDegrees)
{
    // The hole turns its input by the camera's yaw; turn the wanted direction back by it.
    const float yaw = glm::radians(cameraYawDegrees);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return glm::vec2(worldDirection.x * c - worldDirection.y * s, worldDirection.x * s + worldDirection.y * c);
}

void AutoPlayer::Enter(LevelState next, double now)
{
    // An attempt ends when the level is won or lost, from play or from the revive offer (the last prop
    // may fall, or the offer be declined, while the autoplayer is reading an advertisement's notice).
    const bool ends = next == LevelState::Won || next == LevelState::Lost;
    if (known && ends && state != LevelState::Won && state != LevelState::Lost)
    {
        ++attempts;
        if (next == LevelState::Won)
        {
            ++levelsWon;
        }
    }
    state = next;
    known = true;
    enteredAt = now;
    nextActionAt = now + REACTION_SECONDS;
    multiplyTried = false;
    target = nullptr;
    sinkingSince = -1.0;
    if (next == LevelState::Menu)
    {
        // The props may be new ones; what was given up on belongs to the last attempt.
        givenUp.clear();
    }
    if (next != LevelState::Playing && next != LevelState::Menu)
    {
        input.ReleaseJoystick();
    }
    if (next != LevelState::Finish && pressing)
    {
        input.Unpress();
        pressing = false;
    }
}

bool AutoPlayer::ConfirmAlert(double now)
{
    KorvelFramework::AlertManager* alerts = KorvelFramework::AlertManager::Existing();
    engine::SceneObject* canvas = alerts != nullptr ? alerts->GetAlertCanvas() : nullptr;
    KorvelFramework::AlertOK* box = canvas != nullptr ? canvas->GetComponentInChildren<KorvelFramework::AlertOK>() : nullptr;
    if (box == nullptr)
    {
        alertSince = -1.0;
        return false;
    }
    if (alertSince < 0.0)
    {
        alertSince = now;
    }
    if (now - alertSince < REACTION_SECONDS)
    {
        return true;
    }
    // The one-button box shows OkBtn, the two-button box OkBtn1: whichever is up is the OK.
    const bool single = box->okBtn && box->okBtn->GetSceneObject().IsActiveInHierarchy();
    input.Tap(box->GetSceneObject().GetPath() + (single ? "/OkBtn" : "/OkBtn1"));
    alertSince = -1.0;
    return true;
}

void AutoPlayer::Update(double now)
{
    // The level's state is followed even while an alert is up, so a win that passes under a simulated
    // advertisement is still counted as one.
    if (LevelController::instance != nullptr && LevelController::LevelBehavior != nullptr)
    {
        const LevelState current = LevelController::State();
        if (!known || current != state)
        {
            Enter(current, now);
        }
    }
    // An alert of the SDK (a simulated advertisement) sits above the game: read it, then OK.
    if (ConfirmAlert(now))
    {
        return;
    }
    if (LevelController::instance == nullptr || LevelController::LevelBehavior == nullptr)
    {
        return;
    }
    switch (state)
    {
    case LevelState::Menu:
        Menu(now);
        break;
    case LevelState::Playing:
        Play(now);
        break;
    case LevelState::ReviveOffer:
        ReviveOffer(now);
        break;
    case LevelState::Finish:
        Finish(now);
        break;
    case LevelState::Complete:
        Complete(now);
        break;
    case LevelState::Lost:
    case LevelState::Won:
        break;
    }
}

void AutoPlayer::Menu(double now)
{
    if (now < nextActionAt || gamekit::LoadingScreen::IsShown() || !gamekit::UIController::IsPageDisplayed<UIMainMenu>() ||
        LevelController::LevelBehavior->prop.empty() || !LevelController::LevelBehavior->IsBuilt())
    {
        return;
    }
    // Buy what the wallet covers, one tap at a time, the hole's size first.
    if (auto* menu = gamekit::UIController::GetPage<UIMainMenu>())
    {
        for (UpgradeButtonBehaviour* button : menu->GetUpgradeButtons())
        {
            if (button->CanBeUpgraded() && input.Tap(button->GetSceneObject().GetPath()))
            {
                ++upgradesBought;
                nextActionAt = now + REACTION_SECONDS;
                return;
            }
        }
    }
    // Then play: the first touch of the joystick starts the level.
    Play(now);
}

void AutoPlayer::RefreshCandidates()
{
    const LevelBehavior& level = *LevelController::LevelBehavior;
    if (candidatesGeneration == level.PropsGeneration() && candidates.size() == level.prop.size())
    {
        return;
    }
    candidates.clear();
    candidates.reserve(level.prop.size());
    for (PropBehavior* prop : level.prop)
    {
        const Prop* record = prop->GetProp();
        if (record == nullptr)
        {
            candidates.push_back({prop, 0.0f, glm::vec3(0.0f)});
            continue;
        }
        const PropTemplate& shape = record->propTemplate;
        candidates.push_back({prop, shape.RequiredHoleRadius(), shape.ColliderBounds().center});
    }
    candidatesGeneration = level.PropsGeneration();
}

const AutoPlayer::Candidate* AutoPlayer::PickTarget(double now, const glm::vec3& hole, float radius)
{
    RefreshCandidates();
    const Candidate* best = nullptr;
    const Candidate* fallback = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    float fallbackDistance = std::numeric_limits<float>::max();
    for (const Candidate& candidate : candidates)
    {
        PropBehavior* prop = candidate.prop;
        if (!IsAvailable(*prop) || IsFalling(*prop))
        {
            continue;
        }
        const glm::vec3 position = prop->GetTransform().GetPosition();
        const float distance = glm::length(glm::vec2(position.x - hole.x, position.z - hole.z));
        if (!givenUp.empty())
        {
            if (const auto it = givenUp.find(prop); it != givenUp.end() && it->second > now)
            {
                continue;
            }
        }
        const bool fits = candidate.requiredRadius <= radius;
        if (fits && distance < bestDistance)
        {
            best = &candidate;
            bestDistance = distance;
        }
        if (!fits && distance < fallbackDistance)
        {
            fallback = &candidate;
            fallbackDistance = distance;
        }
    }
    // Nothing fits yet: wander towards the nearest prop anyway; growing on the way may make it fit.
    return best != nullptr ? best : fallback;
}

bool AutoPlayer::LetGoOfTarget(double now, float radius)
{
    if (!IsAvailable(*target))
    {
        return true;
    }
    if (!IsFalling(*target))
    {
        sinkingSince = -1.0;
        return now - targetSince > TARGET_PATIENCE;
    }
    // A small prop drops by itself. A big one sinks only while the opening stays under it: left half
    // way down, the closing ground lifts it back out, tipped and often further from the middle.
    if (targetInfo.requiredRadius <= BIG_PROP_SHARE * radius)
    {
        return true;
    }
    if (sinkingSince < 0.0)
    {
        sinkingSince = now;
    }
    return now - sinkingSince > SINK_PATIENCE;
}

void AutoPlayer::Play(double now)
{
    const glm::vec3 hole = PlayerBehavior::Position();
    const float radius = PlayerBehavior::radius;
    if (target != nullptr && LetGoOfTarget(now, radius))
    {
        // One left before it went down (not got in time, or stuck half way) is left alone for a while.
        if (IsAvailable(*target) && (!IsFalling(*target) || sinkingSince >= 0.0))
        {
            givenUp[target] = now + GIVE_UP_SECONDS;
        }
        target = nullptr;
        sinkingSince = -1.0;
    }
    if (target == nullptr)
    {
        const Candidate* picked = PickTarget(now, hole, radius);
        targetSince = now;
        if (picked == nullptr)
        {
            givenUp.clear();
            input.HoldJoystick(glm::vec2(0.0f));
            return;
        }
        target = picked->prop;
        targetInfo = *picked;
    }
    Steer(hole, radius);
}

void AutoPlayer::Steer(const glm::vec3& hole, float radius)
{
    // Aimed at the middle of the prop's colliders, not its pivot: a tipped prop lies beside its pivot.
    const glm::vec3 position = target->GetTransform().TransformPoint(targetInfo.middle);
    const glm::vec2 toTarget(position.x - hole.x, position.z - hole.z);
    const float distance = glm::length(toTarget);
    const engine::Camera* camera = engine::Camera::Main();
    const float yaw = camera != nullptr ? camera->GetTransform().GetEulerAngles().y : 0.0f;
    // A prop nearly as wide as the opening falls straight in only from close to its middle.
    const float stillWithin =
        std::min(HOLD_STILL_RADII * radius, std::max(MIN_AIM, radius - targetInfo.requiredRadius));
    glm::vec2 deflection(0.0f);
    if (distance > stillWithin)
    {
        const float strength = distance > FALLING_RADII * radius ? 1.0f : SLOW_DEFLECTION;
        deflection = JoystickFor(toTarget / distance, yaw) * strength;
    }
    input.HoldJoystick(deflection);
}

void AutoPlayer::ReviveOffer(double now)
{
    if (now < nextActionAt)
    {
        return;
    }
    RevivePanel* panel = LevelController::uiGame != nullptr ? LevelController::uiGame->GetRevivePanel() : nullptr;
    if (panel != nullptr && panel->IsShown())
    {
        input.Tap(panel->GetSceneObject().GetPath() + (policy.watchesVideos ? "/Panel/ReviveButton" : "/Panel/SkipButton"));
        nextActionAt = now + 2.0;
    }
}

void AutoPlayer::Finish(double now)
{
    if (pressing || now < nextActionAt)
    {
        return;
    }
    const engine::SceneObject* page = engine::SceneObject::Find(FINISH_PAGE);
    if (page != nullptr && page->IsActiveInHierarchy() && input.Press(FINISH_PAGE))
    {
        pressing = true;
    }
}

void AutoPlayer::Complete(double now)
{
    auto* page = gamekit::UIController::GetPage<UILevelCompleteBase>();
    if (page == nullptr || now < nextActionAt || !page->IsPageDisplayed() || page->IsClaimed())
    {
        return;
    }
    const std::string path = page->GetSceneObject().GetPath();
    if (policy.watchesVideos && !multiplyTried && !page->IsMultiplied())
    {
        multiplyTried = true;
        input.Tap(path + "/MultiplyButton");
        // The video takes a moment; claim once it has answered (or soon after anyway).
        nextActionAt = now + 1.5;
        return;
    }
    input.Tap(path + "/ClaimButton");
    nextActionAt = now + 2.0;
}

} // namespace game
