#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "game/records/LevelState.h"
#include "game/records/PlayInput.h"

namespace game
{

class PropBehavior;

/// Plays the game through its input as a person would: in the menu it buys the upgrades it can afford
/// and touches the joystick; in play it steers the hole towards the nearest prop it can swallow (one
/// that fits the hole's radius), giving up on one it cannot get for a while. A prop nearly as wide as the
/// opening it centres the opening under and waits over until it is swallowed; a smaller one it leaves
/// as soon as it sinks. It accepts the revive,
/// holds the finish, takes the ×3 offer and claims, and goes on level after level. The SDK's message
/// boxes (the editor simulation's advertisements) it reads for a moment and confirms with OK.
///
/// Its purchase policy says what else it spends on: a player who watches no videos skips the revive
/// and claims without the ×3 offer, and so lives on the money the levels pay alone.
///
/// Call Update once per frame before the frame runs (after Input::BeginFrame).
class AutoPlayer
{
public:
    /// Seconds it waits in a new state before acting, like a player reading the screen.
    static constexpr double REACTION_SECONDS = 0.4;
    /// Seconds it chases one prop before trying another.
    static constexpr double TARGET_PATIENCE = 3.0;
    /// Seconds a prop it gave up on is left alone.
    static constexpr double GIVE_UP_SECONDS = 6.0;
    /// A prop needing more than this share of the hole's radius is waited for while it sinks.
    static constexpr float BIG_PROP_SHARE = 0.6f;
    /// Seconds it waits over a sinking big prop before trying another.
    static constexpr double SINK_PATIENCE = 4.0;

    /// What the player spends on besides the upgrades the wallet covers.
    struct Policy
    {
        /// Takes the revive and the ×3 offer (each a rewarded video).
        bool watchesVideos = true;
    };

    explicit AutoPlayer(PlayInput& input) : input(input) {}

    void SetPolicy(const Policy& newPolicy) { policy = newPolicy; }
    const Policy& GetPolicy() const { return policy; }

    /// Decides this frame's input from the game's state at game time `now`.
    void Update(double now);

    /// Levels won and attempts ended so far.
    int LevelsWon() const { return levelsWon; }
    int Attempts() const { return attempts; }
    int UpgradesBought() const { return upgradesBought; }

    /// The joystick deflection that moves the hole along the world direction (x, z) for a camera
    /// turned `cameraYawDegrees` about the vertical axis; the result has the direction's length.
    static glm::vec2 JoystickFor(const glm::vec2& worldDirection, float cameraYawDegrees);

private:
    /// True while a message box is up (confirmed after REACTION_SECONDS); the game waits meanwhile.
    bool ConfirmAlert(double now);
    void Enter(LevelState state, double now);
    void Menu(double now);
    void Play(double now);
    void ReviveOffer(double now);
    void Finish(double now);
    void Complete(double now);
    /// A prop of the running level with the hole radius it needs and the middle of its colliders in
    /// its own frame (where the opening is aimed), worked out once per level.
    struct Candidate
    {
        PropBehavior* prop;
        float requiredRadius;
        glm::vec3 middle;
    };

    const Candidate* PickTarget(double now, const glm::vec3& hole, float radius);
    void RefreshCandidates();
    /// True when the target is to be let go this frame.
    bool LetGoOfTarget(double now, float radius);
    /// Holds the joystick towards the target, or still once the opening is over it.
    void Steer(const glm::vec3& hole, float radius);

    PlayInput& input;
    Policy policy;
    LevelState state = LevelState::Complete;
    bool known = false;
    double enteredAt = 0.0;
    double nextActionAt = 0.0;
    bool pressing = false;
    bool multiplyTried = false;
    PropBehavior* target = nullptr;
    Candidate targetInfo{};
    double targetSince = 0.0;
    double sinkingSince = -1.0;
    std::unordered_map<const PropBehavior*, double> givenUp;
    std::vector<Candidate> candidates;
    std::uint64_t candidatesGeneration = 0;
    int levelsWon = 0;
    int attempts = 0;
    int upgradesBought = 0;
    double alertSince = -1.0;
};

} // namespace game
