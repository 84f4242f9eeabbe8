/*
 * Stages the end of a level, where swallowed props are released one by one to a row of customers
 * and a reward page follows. Spawn must follow Create, since it hands over the props and resets
 * the counters that OnUpdate and Drop work with. OnUpdate paces the drops while the page is held;
 * index and customerId carry the progress from one drop to the next. The last drop, or an empty
 * hand-over, leads through delayed calls to ShowReward.
 */
#include "game/hole/FinishBehavior.h"

#include <cassert>

#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "game/meta/LevelReward.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/PrimitivePartMesh.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UILevelCompleteBase.h"

namespace game
{
namespace
{
// `scale` is taken by value: callers pass the transform's own scale, which the next line zeroes.
void PopIn(engine::Transform& transform, glm::vec3 scale, float duration, float maxDelay)
{
    // Zeroed before the delayed tween starts, so the object stays unseen through its random wait.
    transform.SetLocalScale(glm::vec3(0.0f));
    gamekit::Tween::DoScale(transform, scale, duration)
        .SetDelay(engine::Random::Global().Range(0.0f, maxDelay))
        .SetEasing(gamekit::Ease::SineOut);
}

// Takes the first registered page whose runtime type is UIFinish. The result is null when there is
// none, so users of uiFinish test it first.
UIFinish* FinishPage()
{
    for (gamekit::UIPage* page : gamekit::UIController::Pages())
    {
        if (auto* finish = dynamic_cast<UIFinish*>(page))
        {
            return finish;
        }
    }
    return nullptr;
}
} // namespace

float FinishBehavior::SpawnIntervalFor(std::size_t collected)
{
    // Both limits are exclusive: 19 props drop every 0.1 s, 20 to 49 every 0.06 s, and 50 or more
    // every 0.03 s.
    if (collected < SLOW_BELOW)
    {
        return SLOW_INTERVAL;
    }
    return collected < MEDIUM_BELOW ? MEDIUM_INTERVAL : FAST_INTERVAL;
}

FinishBehavior* FinishBehavior::Create(const FinishTemplate& scene, const glm::vec3& position)
{
    engine::SceneObject* root = engine::SceneObject::Create("Finish " + scene.name);
    root->GetTransform().SetPosition(position);
    auto* finish = root->AddComponent<FinishBehavior>();
    finish->uiFinish = FinishPage();
    engine::SceneObject* bars = finish->uiFinish != nullptr ? finish->uiFinish->BarLayer() : nullptr;
    for (const FinishCustomer& record : scene.customers)
    {
        finish->customers.push_back(CustomerBehavior::Create(record, *root, bars));
    }
    for (const FinishExtra& record : scene.extras)
    {
        engine::SceneObject* extra = engine::SceneObject::Create("Extra", root);
        // Spawn later reads this scale back as the size the pop-in ends at, so it has to be set
        // here.
        extra->GetTransform().SetLocal(record.position, engine::Transform::EulerToQuat(record.rotation),
                                       record.scale);
        extra->AddComponent<engine::MeshFilter>(PrimitivePartMesh::Shared(record.parts));
        extra->AddComponent<engine::MeshRenderer>(PrimitivePartMesh::SharedMaterial());
        finish->prop.push_back(&extra->GetTransform());
    }
    return finish;
}

void FinishBehavior::Spawn(std::vector<PropBehavior*> collected, int32_t maxCost)
{
    collectedProp = std::move(collected);
    maxCount = maxCost;

    const int32_t count = static_cast<int32_t>(customers.size());
    if (count > 0)
    {
        const int32_t share = maxCount / 3;
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t required = share;
            if (i == count - 1)
            {
                // The last customer takes what the division leaves over, so the shares add up to
                // maxCount. With three customers and 10 props they are 3, 3 and 4.
                required += maxCount - share * count;
            }
            customers[static_cast<std::size_t>(i)]->Spawn(required);
        }
    }
    for (engine::Transform* extra : prop)
    {
        PopIn(*extra, extra->GetLocalScale(), POP_DURATION, POP_MAX_DELAY);
    }

    if (uiFinish != nullptr)
    {
        uiFinish->InjectFinish(this);
        uiFinish->SetProgress(0.0f);
    }
    isFilling = false;
    customerId = 0;
    index = 0;
    lastSpawn = 0.0f;
    emptied = false;
    rewardShown = false;
    spawnInterval = SpawnIntervalFor(collectedProp.size());

    if (collectedProp.empty())
    {
        // With nothing to drop, Drop never runs and never reaches Emptied, so this branch starts
        // the ending itself. customerId is still 0, which makes every customer sad.
        emptied = true;
        gamekit::Tween::DelayedCall(EMPTY_SAD_DELAY, [this] {
            SadFrom(customerId);
            gamekit::Tween::DelayedCall(REWARD_DELAY, [this] { ShowReward(); }).SetTarget(this);
        }).SetTarget(this);
    }
}

void FinishBehavior::StartFilling()
{
    isFilling = true;
}

void FinishBehavior::StopFilling()
{
    isFilling = false;
}

void FinishBehavior::HideAndDestroy()
{
    // The page is released only if it still points here, so removing an old scene can't detach a
    // newer one.
    if (uiFinish != nullptr && uiFinish->GetFinish() == this)
    {
        uiFinish->InjectFinish(nullptr);
    }
    engine::SceneObject::Destroy(&GetSceneObject());
}

void FinishBehavior::OnUpdate()
{
    const float now = static_cast<float>(engine::Time::GameTime());
    // At most one drop a frame: a frame longer than the interval does not release a burst.
    if (isFilling && lastSpawn <= now && index < static_cast<int32_t>(collectedProp.size()))
    {
        // Holds the time from which the next drop is allowed. It counts from now, not from the
        // previous due time, so pauses are not made up for.
        lastSpawn = now + spawnInterval;
        Drop();
    }
}

void FinishBehavior::Drop()
{
    PropBehavior* dropped = collectedProp[static_cast<std::size_t>(index)];
    index += 1;

    engine::SceneObject& object = dropped->GetSceneObject();
    // A shrink or pop still running on the prop from the attempt must not fight the flight.
    gamekit::Tween::KillTweensOf(&object);
    object.SetActive(true);
    // Frozen in its authored pose and measured at its natural size, so a prop that already went to a
    // cart in an earlier finish is sized the same again.
    dropped->ResetPosition();
    object.GetTransform().SetLocalScale(glm::vec3(1.0f));
    dropped->Shrink();
    engine::Random& random = engine::Random::Global();
    object.GetTransform().SetEulerAngles(
        glm::vec3(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)));
    // Out of the hole, which waits at the scene's origin.
    object.GetTransform().SetPosition(GetTransform().GetPosition() - glm::vec3(0.0f, RISE_DEPTH, 0.0f));

    if (uiFinish != nullptr && maxCount > 0)
    {
        // Measured against the level's total, not the collected count: with 30 of 40 props
        // swallowed the bar ends at 0.75. The maxCount test keeps out a division by zero.
        uiFinish->SetProgress(static_cast<float>(index) / static_cast<float>(maxCount));
    }
    // A true result moves service on to the next customer. After the last one customerId equals
    // the list's size, and the bounds test skips the call.
    if (customerId < static_cast<int32_t>(customers.size()) &&
        customers[static_cast<std::size_t>(customerId)]->AddItemToCart(*dropped))
    {
        customerId += 1;
    }
    if (index == static_cast<int32_t>(collectedProp.size()))
    {
        // Comes after the cart step, so a customer whose turn ended with this very prop is not
        // made sad by SadFrom.
        Emptied();
    }
}

void FinishBehavior::Emptied()
{
    emptied = true;
    SadFrom(customerId);
    gamekit::Tween::DelayedCall(REWARD_DELAY, [this] { ShowReward(); }).SetTarget(this);
}

void FinishBehavior::SadFrom(int32_t first)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < customers.size(); ++i)
    {
        customers[i]->GetSad();
    }
}

void FinishBehavior::ShowReward()
{
    if (rewardShown)
    {
        return;
    }
    rewardShown = true;
    isFilling = false;
    int currency = 0;
    // The last two arguments receive the result; the currency arrives as a plain int and is cast
    // to the enum afterwards.
    LevelReward::For(collectedProp.size(), static_cast<std::size_t>(std::max(maxCount, 0)),
                     gamekit::CurrenciesController::Get(gamekit::CurrencyType::TempMoney), currency, rewardAmount);
    rewardCurrency = static_cast<CurrencyType>(currency);
    if (uiFinish != nullptr)
    {
        gamekit::UIController::HidePage(uiFinish);
    }
    for (gamekit::UIPage* page : gamekit::UIController::Pages())
    {
        if (auto* complete = dynamic_cast<UILevelCompleteBase*>(page))
        {
            complete->SetReward(rewardCurrency, rewardAmount);
            gamekit::UIController::ShowPage(complete);
            break;
        }
    }
}

} // namespace game
