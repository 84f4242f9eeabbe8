#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/records/FinishTemplate.h"
#include "game/meta/CurrencyType.h"

namespace engine
{
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

class CustomerBehavior;
class PropBehavior;
class UIFinish;

/// The finish scene of a level: the customers with their carts and the decorations around them, set up
/// at the hole's spawn point once the level ends. While the player holds the finish page the swallowed
/// props rise out of the hole one at a time and fly into the carts, filling one customer after another;
/// when the props run out the customers still waiting turn sad, and a second later the level-complete
/// page shows the reward (3 gems when everything was swallowed, otherwise the TempMoney earned as Money).
///
///     Spawned ⇄ Filling (held: one prop every spawnInterval) → Emptied → 1 s → level-complete page
///     Spawned (nothing swallowed) → 1 s: every customer sad → 1 s → level-complete page
///
/// The level runtime creates it with Create and Spawn and removes it with HideAndDestroy.
class FinishBehavior : public engine::Component
{
public:
    /// Seconds between drops by the number of props collected: below SLOW_BELOW, below MEDIUM_BELOW,
    /// and from there on.
    static constexpr float SLOW_INTERVAL = 0.1f;
    static constexpr float MEDIUM_INTERVAL = 0.06f;
    static constexpr float FAST_INTERVAL = 0.03f;
    static constexpr std::size_t SLOW_BELOW = 20;
    static constexpr std::size_t MEDIUM_BELOW = 50;
    /// The props rise from this far below the hole (the scene's origin).
    static constexpr float RISE_DEPTH = 2.0f;
    /// Seconds from the last drop to the reward; and, with nothing to drop, to the sad customers and then
    /// on to the reward.
    static constexpr float REWARD_DELAY = 1.0f;
    static constexpr float EMPTY_SAD_DELAY = 1.0f;
    /// The decorations' pop-in.
    static constexpr float POP_DURATION = 0.4f;
    static constexpr float POP_MAX_DELAY = 0.2f;

    /// The customers in serving order.
    std::vector<CustomerBehavior*> customers;
    /// The decorations that pop in with the customers.
    std::vector<engine::Transform*> prop;
    /// The swallowed props handed over by Spawn, in level order.
    std::vector<PropBehavior*> collectedProp;
    /// The number of props in the level.
    int32_t maxCount = 0;
    /// The finish page (null when the scene has none).
    UIFinish* uiFinish = nullptr;
    /// Props dropped so far.
    int32_t index = 0;
    /// Game time of the earliest next drop.
    float lastSpawn = 0.0f;
    /// Seconds between drops.
    float spawnInterval = SLOW_INTERVAL;
    /// The customer now being served.
    int32_t customerId = 0;

    /// Builds the finish scene of `scene` at `position`: its customers (their fill bars below the finish
    /// page's bar layer when there is one) and its decorations.
    static FinishBehavior* Create(const FinishTemplate& scene, const glm::vec3& position);
    /// The seconds between drops for a number of collected props.
    static float SpawnIntervalFor(std::size_t collected);

    /// Hands the scene the swallowed props and the level's prop count: shares the props out among the
    /// customers, pops everything in and readies the finish page.
    void Spawn(std::vector<PropBehavior*> collected, int32_t maxCost);
    /// The player holds the finish page: drops resume.
    void StartFilling();
    /// The player let go: drops pause where they are.
    void StopFilling();
    /// True while the player holds the finish page.
    bool IsFilling() const { return isFilling; }
    /// Removes the scene with its customers and decorations (the next level or a replay begins).
    void HideAndDestroy();

    /// True once every prop was sent (or there was none to send).
    bool IsEmptied() const { return emptied; }
    /// True once the level-complete page was given the reward.
    bool IsRewardShown() const { return rewardShown; }
    /// The reward decided when the scene emptied.
    CurrencyType RewardCurrency() const { return rewardCurrency; }
    int RewardAmount() const { return rewardAmount; }

protected:
    void OnUpdate() override;

private:
    void Drop();
    void Emptied();
    void SadFrom(int32_t first);
    void ShowReward();

    bool isFilling = false;
    bool emptied = false;
    bool rewardShown = false;
    CurrencyType rewardCurrency = CurrencyType::Money;
    int rewardAmount = 0;
};

} // namespace game
