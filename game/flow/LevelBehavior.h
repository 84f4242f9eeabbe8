#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/records/Level.h"
#include "game/records/LevelBounds.h"
#include "game/meta/LevelReward.h"

namespace engine
{
class Material;
class SceneObject;
} // namespace engine

namespace game
{

class GroundBehavior;
class HoleSizeUpgrade;
class IncomeUpgrade;
class PropBehavior;
class PropGrid;
class UIGame;

/// The running level: turns a level record into live props, publishes the level's rectangle, centre,
/// size and the hole's spawn point, builds the ground once, counts the value of what the hole swallows
/// (paying TempMoney with the income bonus and moving the progress bar), reports when everything is
/// swallowed, and stages the changes between attempts: replay (props back in place), next level (old
/// props out, new ones in, ground colours blended) and finish (props left over shrink away, then the
/// finish scene comes in).
///
/// Lives on the scene object "Level Behavior" made by the level controller, for the whole run. The
/// published geometry always describes the level last given to InitProp, and the spawn point follows
/// the hole-size upgrade.
class LevelBehavior : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// Ground hole resolution: 5 segments per quarter circle, a 20-sided opening and wall.
    static constexpr int HOLE_RESOLUTION = 5;
    /// The finish handles this many props per frame.
    static constexpr int FINISH_BATCH = 30;
    /// Delays of the transitions, in seconds.
    static constexpr float RESPAWN_DELAY = 0.3f;
    static constexpr float NEXT_LEVEL_DELAY = 0.3f;
    static constexpr float FINISH_SHRINK_DELAY = 0.2f;
    static constexpr float FINISH_SHRINK_DURATION = 0.5f;
    /// Gems paid for swallowing everything.
    static constexpr int GEMS_REWARD = LevelReward::GEMS;

    /// The floating-text kind of the income text ("Income").
    static std::int32_t FloatingTextHash();

    /// The props of the running level in placement order.
    std::vector<PropBehavior*> prop;
    /// The ground, made by Init.
    GroundBehavior* groundBehavior = nullptr;
    /// Sum of the costs of every placement, and of the props swallowed since the level (re)started.
    int32_t maxPrice = 0;
    int32_t collectedPrice = 0;
    /// The props swallowed in the attempt, gathered by the finish.
    std::vector<PropBehavior*> collectedProp;
    /// The ground material (its colours blend to the next level's).
    std::shared_ptr<engine::Material> groundMaterial;

    /// The level's extent (x, z) and middle (x, z); its rectangle and the hole's start are published in
    /// LevelContext for the behaviours below the flow.
    static glm::vec2 LevelSize;
    static glm::vec2 LevelCenter;

    /// The first level of the run: props, geometry, ground and its colours.
    void Init(const Level& level, std::shared_ptr<engine::Material> ground, std::shared_ptr<engine::Material> wall);
    /// Creates the props of a level and derives the level's geometry from the placements. The geometry
    /// and `maxPrice` are there at once, and so are the first BUILD_BATCH props; a larger level builds
    /// the rest BUILD_BATCH a frame (behind the loading screen, or while the new props pop in), so that
    /// no frame of a level change makes thousands of objects. `onBuilt` is applied to every prop as it
    /// is made.
    void InitProp(const Level& level, std::function<void(PropBehavior&)> onBuilt = {});
    /// Props made per frame while a level is built.
    static constexpr std::size_t BUILD_BATCH = 400;
    /// A prop was swallowed: pay, show the income, move the progress, and finish when all is taken.
    void OnPropEaten(PropBehavior& eaten);
    /// Replay: the props shrink away and come back in place 0.3 s later.
    void ResetLevel();
    /// Every prop back in place, frozen, popping in.
    void RespawnLevel();
    /// Next level: income back to its first stage, the old props out, the new ones in, colours blended.
    void NextLevel(const Level& newLevel);
    /// The finish: props left over shrink away, the swallowed ones are gathered, the finish comes in.
    void SpawnFinish();
    /// The hole-size stage changed: the spawn point follows the new radius.
    void OnHoleRadiusUpgraded();
    /// True once every prop of the level last given to InitProp exists.
    bool IsBuilt() const { return building == nullptr; }
    /// Makes the props still to be built now (a transition that needs them all).
    void FinishBuilding();
    /// Counts the prop lists made so far: it changes whenever `prop` holds other props.
    std::uint64_t PropsGeneration() const { return propsGeneration; }

    /// The hole's start for a level rectangle and a hole radius: on x = 0, 3 units and one radius in
    /// front of the nearest placement.
    static glm::vec3 SpawnPositionFor(const game::LevelBounds& bounds, float holeRadius);
    /// The reward of an attempt (LevelReward::For).
    static void RewardFor(std::size_t collected, std::size_t total, int tempMoney, int& currency, int& amount)
    {
        LevelReward::For(collected, total, tempMoney, currency, amount);
    }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void DestroyFinish();
    float CurrentHoleRadius() const;
    engine::Routine NextLevelRoutine(const Level* newLevel);
    engine::Routine SpawnFinishRoutine();

    HoleSizeUpgrade* holeUpgrade = nullptr;
    IncomeUpgrade* incomeUpgrade = nullptr;
    engine::Subscription holeSubscription;
    engine::Ref<engine::SceneObject> finishObject;
    engine::Ref<engine::SceneObject> gridObject;
    std::uint64_t propsGeneration = 0;
    // The level whose props are being built, the next placement to build, and what each new prop gets.
    const Level* building = nullptr;
    std::size_t buildNext = 0;
    std::function<void(PropBehavior&)> buildHook;
    PropGrid* buildGrid = nullptr;
    void BuildProps(std::size_t count);
    glm::vec3 IncomeTextPosition(const glm::quat& cameraRotation, float scale);
    // The income texts of swallows close together stand side by side: how many came in a row, and when
    // the last one came.
    int incomeSlot = 0;
    double lastIncomeText = -1.0;
};

} // namespace game
