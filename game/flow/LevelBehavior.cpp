/*
 * Runs a level's props from building to finish. Building measures the whole level first, then
 * makes the props in batches, one at once and the rest from the frame update; resets, level
 * changes and the finish complete the build before they touch the list. Each swallowed prop pays
 * money and adds to the collected price, which drives the progress bar and reports when everything
 * is collected. The level bounds and the hole's spawn point go to the shared level context, and
 * the spawn point follows the hole-size upgrade.
 */
#include "game/flow/LevelBehavior.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "game/records/GameEvents.h"
#include "game/records/LevelContext.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/ground/GroundBehavior.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/PropFactory.h"
#include "game/hole/PropGrid.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UpgradeFactory.h"

namespace game
{
namespace
{
// The income text floats off the hole's rim, halfway between forward and right.
constexpr float DIAGONAL = 0.70710677f;
constexpr float INCOME_TEXT_HEIGHT = 1.0f;
// An income text within this many seconds of the last one takes the next slot beside it, this many text
// heights along the screen (a two-digit number is about one and a half heights wide).
constexpr double INCOME_TEXT_GAP = 0.35;
constexpr float INCOME_TEXT_SPACING = 1.6f;
// Places along the screen in the order they are taken: the middle, then right and left by turns,
// so a short run stays near the hole.
constexpr float INCOME_TEXT_SLOTS[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f};
constexpr int INCOME_TEXT_SLOT_COUNT = static_cast<int>(sizeof(INCOME_TEXT_SLOTS) / sizeof(INCOME_TEXT_SLOTS[0]));

void ScaleTo(PropBehavior& prop, float scale, float duration, float delay, gamekit::Ease ease)
{
    gamekit::Tween::DoScale(prop.GetTransform(), scale, duration).SetDelay(delay).SetEasing(ease);
}
} // namespace

glm::vec2 LevelBehavior::LevelSize{0.0f};
glm::vec2 LevelBehavior::LevelCenter{0.0f};

std::int32_t LevelBehavior::FloatingTextHash()
{
    static const std::int32_t hash = gamekit::FloatingTextController::StringToHash("Income");
    return hash;
}

// Works out to the near edge of the bounds, minus the radius and the gap: with minY -10, maxY 10
// and a radius of 1, z is 0 - 10 - 1 = -11, less SPAWN_GAP. x stays 0 even when the level's centre
// lies elsewhere.
glm::vec3 LevelBehavior::SpawnPositionFor(const game::LevelBounds& bounds, float holeRadius)
{
    const float centerZ = (bounds.maxY + bounds.minY) * 0.5f;
    const float sizeZ = bounds.maxY - bounds.minY;
    return glm::vec3(0.0f, 0.0f, centerZ - 0.5f * sizeZ - holeRadius - game::LevelBounds::SPAWN_GAP);
}

float LevelBehavior::CurrentHoleRadius() const
{
    return holeUpgrade != nullptr ? holeUpgrade->GetCurrentStage().holeRadius : PlayerBehavior::radius;
}

// The callback captures this component, so the subscription must end with it.
void LevelBehavior::OnDestroy()
{
    holeSubscription.Reset();
}

void LevelBehavior::Init(const Level& level, std::shared_ptr<engine::Material> ground,
                         std::shared_ptr<engine::Material> wall)
{
    // Fetched before InitProp, which needs the upgrade's radius to place the spawn point.
    holeUpgrade = UpgradeFactory::HoleSize();
    if (holeUpgrade != nullptr)
    {
        holeSubscription = engine::Subscription(holeUpgrade->OnUpgraded, [this] { OnHoleRadiusUpgraded(); });
    }
    InitProp(level);
    incomeUpgrade = UpgradeFactory::Income();
    if (LevelController::uiGame != nullptr)
    {
        LevelController::uiGame->SetLevelProgress(0.0f);
    }
    engine::SceneObject* groundObject = engine::SceneObject::Create("Ground Behavior");
    groundBehavior = groundObject->AddComponent<GroundBehavior>();
    // The ground material is copied here because the next line still needs it, while the wall can
    // be moved.
    groundBehavior->Init(HOLE_RESOLUTION, ground, std::move(wall));
    groundMaterial = ground ? std::move(ground) : groundBehavior->GetGroundMaterial();
    if (groundMaterial)
    {
        groundMaterial->SetColor("_BaseColor", level.groundMainColor);
        groundMaterial->SetColor("_AdditionalColor", level.groundAdditionalColor);
    }
}

// Price, rectangle and spawn point come from the placements and not from built props, so they are
// complete before the first batch. The level is kept by address until the last batch is made and
// must live that long. The hook runs on each prop as it is made, in later frames too.
void LevelBehavior::InitProp(const Level& level, std::function<void(PropBehavior&)> onBuilt)
{
    prop.clear();
    // Goes up whenever the list is emptied. A change of level adds two: once when the old props go
    // and once here.
    ++propsGeneration;
    prop.reserve(level.props.size());
    // Starting from opposite infinities lets the first placement set both corners.
    glm::vec2 min(std::numeric_limits<float>::infinity());
    glm::vec2 max(-std::numeric_limits<float>::infinity());
    maxPrice = 0;
    const LevelDatabase& database = LevelController::Database();
    for (const PropPlacement& placement : level.props)
    {
        maxPrice += database.GetProp(placement.propId).cost;
        min = glm::min(min, glm::vec2(placement.position.x, placement.position.z));
        max = glm::max(max, glm::vec2(placement.position.x, placement.position.z));
    }
    // The loader refuses levels without placements, so the rectangle is always finite.
    assert(!level.props.empty());
    LevelCenter = (max + min) * 0.5f;
    LevelSize = max - min;
    LevelContext& context = LevelContext::Edit();
    context.SetBounds(game::LevelBounds{min.x, max.x, min.y, max.y});
    context.SetSpawnPosition(SpawnPositionFor(context.Bounds(), CurrentHoleRadius()));
    collectedPrice = 0;

    // The grid that steps the props stands just before them, where their own updates would be.
    if (engine::SceneObject* old = gridObject.Get())
    {
        engine::SceneObject::Destroy(old);
    }
    engine::SceneObject* grid = engine::SceneObject::Create("Prop Grid");
    gridObject = grid;
    buildGrid = grid->AddComponent<PropGrid>();
    building = &level;
    buildNext = 0;
    buildHook = std::move(onBuilt);
    BuildProps(BUILD_BATCH);
}

// Makes up to `count` more props and stops at the end of the list: with 130 placements and a count
// of 50, three calls make 50, 50 and 30. Once the build is over, further calls return at once.
void LevelBehavior::BuildProps(std::size_t count)
{
    if (building == nullptr)
    {
        return;
    }
    const LevelDatabase& database = LevelController::Database();
    const std::size_t first = prop.size();
    const std::size_t end = std::min(building->props.size(), buildNext + count);
    for (; buildNext < end; ++buildNext)
    {
        const PropPlacement& placement = building->props[buildNext];
        PropBehavior* created = PropFactory::Create(database.GetProp(placement.propId), placement, nullptr);
        created->SetOnEatenCallback([this](PropBehavior& eaten) { OnPropEaten(eaten); });
        prop.push_back(created);
        if (buildHook)
        {
            buildHook(*created);
        }
    }
    // The grid gets just the props of this call, as it already has those of the earlier batches.
    const std::vector<PropBehavior*> made(prop.begin() + static_cast<std::ptrdiff_t>(first), prop.end());
    // buildGrid is a plain pointer, so gridObject tells whether the grid's object is still there.
    if (buildGrid != nullptr && gridObject)
    {
        buildGrid->Adopt(made);
    }
    if (buildNext >= building->props.size())
    {
        // A null `building` marks the build as done and lets go of the caller's level.
        building = nullptr;
        buildHook = nullptr;
        buildGrid = nullptr;
    }
}

void LevelBehavior::FinishBuilding()
{
    if (building != nullptr)
    {
        // The full size is at least what is left, so one call completes the list.
        BuildProps(building->props.size());
    }
}

void LevelBehavior::OnUpdate()
{
    BuildProps(BUILD_BATCH);
}

glm::vec3 LevelBehavior::IncomeTextPosition(const glm::quat& cameraRotation, float scale)
{
    const double now = engine::Time::GameTime();
    // A text that comes in time takes the next slot, and a pause of INCOME_TEXT_GAP or more starts
    // again at slot 0. The seventh text of a run has slot 6: column 1, row 1, so it stands 1.6 to
    // the right and 1.6 up, times the scale. Slot 10 is back at the first place.
    incomeSlot = now - lastIncomeText < INCOME_TEXT_GAP ? incomeSlot + 1 : 0;
    lastIncomeText = now;
    glm::vec3 position = PlayerBehavior::Position() + PlayerBehavior::radius * glm::vec3(DIAGONAL, 0.0f, DIAGONAL);
    position.y = INCOME_TEXT_HEIGHT;
    // A long run of swallows fills the row beside the hole, then the row above it, in turn.
    const int column = incomeSlot % INCOME_TEXT_SLOT_COUNT;
    const int row = (incomeSlot / INCOME_TEXT_SLOT_COUNT) % 2;
    const glm::vec3 across = cameraRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = cameraRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return position + (across * INCOME_TEXT_SLOTS[column] + up * static_cast<float>(row)) * INCOME_TEXT_SPACING * scale;
}

// The player is paid the cost plus the income bonus, but progress counts the cost alone, because
// maxPrice is a sum of costs. With cost 5 and bonus 2, the money grows by 7 and the collected
// price by 5.
void LevelBehavior::OnPropEaten(PropBehavior& eaten)
{
    const Prop* record = eaten.GetProp();
    const int32_t cost = record != nullptr ? record->cost : 0;
    const int32_t bonus = incomeUpgrade != nullptr ? incomeUpgrade->GetCurrentStage().additionalIncome : 0;
    const int32_t amount = cost + bonus;
    gamekit::CurrenciesController::Add(gamekit::CurrencyType::TempMoney, amount);

    const engine::Camera* camera = engine::Camera::Main();
    const glm::quat rotation = camera != nullptr ? camera->GetTransform().GetRotation() : glm::quat(1, 0, 0, 0);
    const float scale = gamekit::CameraController::GetOffsetMultiplier();
    gamekit::FloatingTextController::SpawnFloatingText(FloatingTextHash(), std::to_string(amount),
                                                       IncomeTextPosition(rotation, scale), rotation, scale);

    collectedPrice += cost;
    if (LevelController::uiGame != nullptr && maxPrice > 0)
    {
        LevelController::uiGame->SetLevelProgress(static_cast<float>(collectedPrice) / static_cast<float>(maxPrice));
    }
    GameEvents::Raise("prop_eaten",
                      {{"cost", cost}, {"amount", amount}, {"collected", collectedPrice}, {"maxPrice", maxPrice}});
    // maxPrice covers unbuilt placements too, so props still waiting for their batch keep the
    // total out of reach unless they cost nothing.
    if (collectedPrice >= maxPrice)
    {
        LevelController::EverythingCollected();
    }
}

void LevelBehavior::ResetLevel()
{
    // Props still to be built must join the list now, or they would appear at full size between
    // the shrink and the respawn.
    FinishBuilding();
    engine::Random& random = engine::Random::Global();
    for (PropBehavior* p : prop)
    {
        if (p->GetSceneObject().IsActiveSelf())
        {
            ScaleTo(*p, 0.0f, 0.2f, random.Range(0.0f, 0.1f), gamekit::Ease::SineIn);
        }
    }
    DestroyFinish();
    // The level may be gone when the delay ends, so the call checks this reference before it uses
    // `this`.
    engine::Ref<engine::Component> self(this);
    gamekit::Tween::DelayedCall(RESPAWN_DELAY, [this, self] {
        if (self)
        {
            RespawnLevel();
        }
    });
}

// Brings back the whole list, swallowed props included, and lets each grow from zero scale at its
// start position.
void LevelBehavior::RespawnLevel()
{
    for (PropBehavior* p : prop)
    {
        engine::SceneObject& object = p->GetSceneObject();
        // A shrink that has not quite ended must not fight the pop-in.
        gamekit::Tween::KillTweensOf(&object);
        p->ResetPosition();
        p->GetTransform().SetLocalScale(glm::vec3(0.0f));
        object.SetActive(true);
        ScaleTo(*p, 1.0f, 0.3f, 0.2f, gamekit::Ease::BackOut);
    }
    collectedPrice = 0;
}

void LevelBehavior::NextLevel(const Level& newLevel)
{
    if (incomeUpgrade != nullptr)
    {
        incomeUpgrade->ResetUpgrade();
    }
    // Without this the frame update would go on adding the old level's props while the routine
    // waits.
    FinishBuilding();
    StartRoutine(NextLevelRoutine(&newLevel));
}

// Clears the old props, waits, then builds the new level and fades the ground to its colours. The
// new level is held by pointer across the wait, so it must outlive the routine and the build that
// follows.
engine::Routine LevelBehavior::NextLevelRoutine(const Level* newLevel)
{
    engine::Random& random = engine::Random::Global();
    for (PropBehavior* old : prop)
    {
        // The completion callback keeps the object itself, since the list is emptied before the
        // shrink ends.
        engine::SceneObject* object = &old->GetSceneObject();
        if (object->IsActiveSelf())
        {
            gamekit::Tween::DoScale(object->GetTransform(), 0.0f, 0.2f)
                .SetDelay(random.Range(0.0f, 0.1f))
                .SetEasing(gamekit::Ease::SineIn)
                .OnComplete([object] { engine::SceneObject::Destroy(object); });
        }
        else
        {
            // An inactive prop has nothing to show, so it goes without a shrink.
            engine::SceneObject::Destroy(object);
        }
    }
    prop.clear();
    ++propsGeneration;
    DestroyFinish();
    co_await engine::WaitSeconds{NEXT_LEVEL_DELAY};

    // Zero scale is set at creation, so props from later batches also grow from nothing.
    InitProp(*newLevel, [](PropBehavior& p) {
        p.GetTransform().SetLocalScale(glm::vec3(0.0f));
        ScaleTo(p, 1.0f, 0.4f, 0.1f, gamekit::Ease::BackOut);
    });
    if (groundMaterial)
    {
        // The fade holds its own share of the material, which keeps it alive until the last step.
        // Each step blends from the starting colour: a channel going from 0.2 to 0.6 is 0.4 at t =
        // 0.5.
        std::shared_ptr<engine::Material> material = groundMaterial;
        const glm::vec4 fromMain = material->GetColor("_BaseColor", newLevel->groundMainColor);
        const glm::vec4 fromAdditional = material->GetColor("_AdditionalColor", newLevel->groundAdditionalColor);
        const glm::vec4 toMain = newLevel->groundMainColor;
        const glm::vec4 toAdditional = newLevel->groundAdditionalColor;
        gamekit::Tween::DoFloat(0.0f, 1.0f, 0.3f, [=](float t) {
            material->SetColor("_BaseColor", fromMain + (toMain - fromMain) * t);
            material->SetColor("_AdditionalColor", fromAdditional + (toAdditional - fromAdditional) * t);
        }).SetTarget(this);
    }
}

void LevelBehavior::SpawnFinish()
{
    StartRoutine(SpawnFinishRoutine());
}

// Sorts the props into leftovers, which shrink away, and collected ones, which go to the finish.
// The list is walked in batches over several frames, and the finish appears after the last shrink
// has ended.
engine::Routine LevelBehavior::SpawnFinishRoutine()
{
    FinishBuilding();
    collectedProp.clear();
    std::size_t batchLimit = FINISH_BATCH;
    float shrinkDelay = FINISH_SHRINK_DELAY;
    engine::Random& random = engine::Random::Global();
    for (std::size_t i = 0; i < prop.size(); ++i)
    {
        if (i == batchLimit)
        {
            co_await engine::NextFrame{};
            batchLimit += FINISH_BATCH;
            // The time spent on earlier frames comes off the longest delay, so later batches end
            // with the first ones. From a delay of 0.5, two frames of 0.02 leave 0.46. The floor
            // of 0 keeps the random range valid on slow frames.
            shrinkDelay = std::max(0.0f, shrinkDelay - engine::Time::DeltaTime());
        }
        PropBehavior* p = prop[i];
        if (!p->IsEaten() && p->GetSceneObject().IsActiveSelf())
        {
            engine::SceneObject* object = &p->GetSceneObject();
            gamekit::Tween::DoScale(object->GetTransform(), 0.0f, FINISH_SHRINK_DURATION)
                .SetDelay(random.Range(0.0f, shrinkDelay))
                .SetEasing(gamekit::Ease::BackIn)
                .OnComplete([object] { object->SetActive(false); });
        }
        else
        {
            collectedProp.push_back(p);
        }
    }
    // What is left of the delay plus one shrink is the latest moment a leftover can still be
    // moving.
    co_await engine::WaitSeconds{shrinkDelay + FINISH_SHRINK_DURATION};

    // The customers take over at the hole's start; holding the finish page delivers the props, and the
    // finish shows the reward when they have run out.
    assert(LevelController::LevelData != nullptr);
    FinishBehavior* finish = FinishBehavior::Create(LevelController::LevelData->finishTemplate,
                                                     LevelContext::Get().SpawnPosition());
    finishObject = &finish->GetSceneObject();
    finish->Spawn(collectedProp, static_cast<int32_t>(prop.size()));
    gamekit::UIController::ShowPage<UIFinish>();
    GameEvents::Raise("finish_spawned", {{"collected", collectedProp.size()}, {"props", prop.size()}});
}

// Does nothing when no finish stands, so a reset or a level change can call it at any time. A
// finish component takes its object away itself; an object without one is destroyed directly.
void LevelBehavior::DestroyFinish()
{
    if (engine::SceneObject* object = finishObject.Get())
    {
        if (auto* finish = object->GetComponent<FinishBehavior>())
        {
            finish->HideAndDestroy();
        }
        else
        {
            engine::SceneObject::Destroy(object);
        }
    }
    finishObject.Reset();
}

void LevelBehavior::OnHoleRadiusUpgraded()
{
    LevelContext& context = LevelContext::Edit();
    // The stored bounds are enough here, so the props need no second pass. A radius going from 1
    // to 1.5 moves the spawn point 0.5 further from the level.
    context.SetSpawnPosition(SpawnPositionFor(context.Bounds(), CurrentHoleRadius()));
}

void LevelBehavior::Shutdown()
{
    LevelSize = glm::vec2(0.0f);
    LevelCenter = glm::vec2(0.0f);
}

} // namespace game
