/*
 * Answers ad requests on a desktop, where no platform is present. Requests are logged and their
 * callbacks queued with a due time in game seconds. Update() moves the clock and runs the due
 * ones, so no callback runs inside the request that caused it.
 */
#include "sdk/core/KVDesktopSimulation.h"

#include "engine/core/Log.h"

namespace KorvelSDK
{

void KVDesktopSimulation::ShowBanner(float x, float y, float width, float height)
{
    engine::Log::Info("KVSDK.KVDesktopSimulation.ShowBanner (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                      std::to_string(width) + ", " + std::to_string(height) + ")");
}

void KVDesktopSimulation::ShowInterstitial(int level, std::function<void(bool)> complate, const std::string& scene)
{
    engine::Log::Info("KVSDK.KVDesktopSimulation.ShowInterstitial level " + std::to_string(level) + " scene \"" + scene +
                      "\"");
    // Due at the current clock value, so the next Update() answers it with true.
    if (complate)
        pending.push_back({now, [complate] { complate(true); }});
}

void KVDesktopSimulation::ShowReward(std::function<void()> suc, std::function<void()> fail)
{
    engine::Log::Info("KVSDK.KVDesktopSimulation.ShowReward");
    // The outcome is read when the video is requested; switching it later leaves queued videos as
    // they are. A video requested at 10.0 is answered by the first Update() at 10.5 or later.
    switch (rewardOutcome)
    {
    case RewardOutcome::Success:
        pending.push_back({now + REWARD_DELAY, [suc] {
                               if (suc)
                                   suc();
                           }});
        break;
    case RewardOutcome::Failure:
        pending.push_back({now + REWARD_DELAY, [fail] {
                               engine::Log::Info("KVSDK.KVDesktopSimulation.ShowReward.fail");
                               if (fail)
                                   fail();
                           }});
        break;
    // Nothing is queued, so neither callback will run.
    case RewardOutcome::NoAnswer:
        break;
    }
}

void KVDesktopSimulation::Update(double gameTime)
{
    now = gameTime;
    if (pending.empty())
        return;
    // Answers may make new requests: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();)
    {
        if (it->due <= now)
        {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // Answers due in the same frame run in the order of their requests, not by due time.
    for (Pending& answer : due)
        answer.answer();
}

} // namespace KorvelSDK
