/*
 * Plays rewarded videos without any screen by queueing their outcome and delivering it from
 * OnUpdate. ShowReward picks the answer from rewardOutcome at the time of the request, so
 * switching the outcome later leaves queued answers unchanged. Delivery needs both game time and
 * updates to advance.
 */
#include "sdk/platform/KVDesktopSimulation.h"

#include "engine/core/Time.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/SDKEvent.h"

namespace KorvelSDK
{

void KVDesktopSimulation::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    KVSDKBase::ShowReward(scene, suc, fail);
    KorvelFramework::Utility::Debug::LogSDK("KVDesktopSimulation.ShowReward");
    // A video requested at 10.0 is due at 10.5: an update at 10.4 leaves it queued and the first
    // one at or after 10.5 delivers it.
    const double due = engine::Time::GameTime() + REWARD_DELAY;
    switch (rewardOutcome)
    {
    case RewardOutcome::Success:
        pending.push_back({due, [suc] {
                               if (suc)
                                   suc();
                               SDKEvent::RewardClose.Invoke(true);
                           }});
        break;
    case RewardOutcome::Failure:
        pending.push_back({due, [fail] {
                               if (fail)
                                   fail();
                               SDKEvent::RewardClose.Invoke(false);
                           }});
        break;
    case RewardOutcome::NoAnswer:
        // Nothing is queued, so neither callback runs and RewardClose stays silent.
        break;
    }
}

void KVDesktopSimulation::SetGameConfig(std::optional<GameConfig> config)
{
    if (!config)
    {
        SetLoginData(std::nullopt);
        return;
    }
    // Built from scratch, so the other login fields return to their defaults.
    DataStruct::LoginData data;
    data.gameConfig = std::move(config);
    SetLoginData(std::move(data));
}

void KVDesktopSimulation::OnUpdate()
{
    if (pending.empty())
        return;
    const double now = engine::Time::GameTime();
    // Answers may make new requests: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();)
    {
        if (it->due <= now)
        {
            due.push_back(std::move(*it));
            // erase yields the next element, so the iterator must not advance here as well;
            // request order is kept.
            it = pending.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // A video requested by one of these answers joins pending and waits for a later update.
    for (Pending& answer : due)
        answer.answer();
}

} // namespace KorvelSDK
