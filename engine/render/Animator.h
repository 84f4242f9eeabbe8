#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/AnimatorController.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Transform;

/// Plays an AnimatorController on its object: the current state's tracks set local positions,
/// rotations, scales and alphas of the object and its children every frame, and triggers ("HAPPY",
/// "SAD") move between states. A trigger stays set until a transition from the current state takes
/// it (or ResetTrigger clears it), so a trigger set during a state without such a transition waits.
class Animator : public Component
{
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    /// Template fields: "controller" (a resource path or an inline controller description),
    /// "unscaledTime" (bool).
    static void ReadFields(Animator& animator, base::FieldReader& fields);

    /// The 32-bit id of a trigger or state name (stable across runs), as code keeps it in constants.
    static std::int32_t StringToHash(const std::string& name);

    void SetController(std::shared_ptr<const AnimatorController> newController);
    const std::shared_ptr<const AnimatorController>& GetController() const { return controller; }

    void SetTrigger(const std::string& trigger);
    void SetTrigger(std::int32_t triggerId);
    void ResetTrigger(std::int32_t triggerId);
    bool IsTriggerSet(std::int32_t triggerId) const;
    /// Switches to a state at once (its pose applied now); false when the controller has no such state.
    bool Play(const std::string& stateName, float timeInState = 0.0f);

    /// The current state's name (empty without a controller).
    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const { return GetCurrentStateName() == stateName; }
    float GetStateTime() const { return stateTime; }
    /// Advances by the seconds and applies the pose (OnUpdate calls it with the frame time).
    void Advance(float seconds);

    /// Play on real time, unaffected by the time scale (paused menus).
    bool unscaledTime = false;
    /// Raised with the state's name whenever a state is entered.
    Event<const std::string&> stateEntered;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Enter(const AnimatorController::State& state, float time);
    void ApplyPose();
    bool TakeTrigger();

    std::shared_ptr<const AnimatorController> controller;
    const AnimatorController::State* current = nullptr;
    float stateTime = 0.0f;
    std::vector<std::int32_t> pendingTriggers;
};

} // namespace engine
