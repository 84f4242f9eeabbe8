/*
 * Stands in for a platform SDK by logging calls as short strings and leaving purchase answers to
 * the test. Interstitial and reward calls go on to the base class with their callbacks and are
 * then logged. Banner calls are only logged. Payment, delivery and replenishment calls are logged
 * and their callbacks stored, so nothing is answered until the test invokes one.
 */
#pragma once

#include <string>
#include <vector>

#include "sdk/core/KVSDKBase.h"

namespace sdktest
{

/// A platform component that records what reaches it and answers only when the test says so; its
/// switches stand in for the server's (set `config`).
class RecordingSdk : public KorvelSDK::KVSDKBase
{
public:
    void ShowBanner(const KorvelSDK::KVRect&) override { calls.push_back("banner"); }
    void HideBanner() override { calls.push_back("hide"); }
    void ResetBanner() override { calls.push_back("reset"); }
    void ShowInters(BoolCallback cb, const std::string& scene) override
    {
        // The base class takes over the callback before the entry is added, so a callback it runs
        // during this call does not yet see "inters" in the log. The other interstitial calls and
        // ShowReward keep the same order.
        KVSDKBase::ShowInters(std::move(cb), scene);
        calls.push_back("inters");
    }
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene) override
    {
        KVSDKBase::ShowIntersByPause(level, std::move(cb), scene);
        calls.push_back("pause");
    }
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene) override
    {
        KVSDKBase::ShowIntersByFinish(level, std::move(cb), scene);
        calls.push_back("finish");
    }
    void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene) override
    {
        KVSDKBase::ShowInsterByOther(level, std::move(cb), scene);
        calls.push_back("other");
    }
    void ShowReward(const std::string& scene, Callback suc, Callback fail) override
    {
        KVSDKBase::ShowReward(scene, std::move(suc), std::move(fail));
        calls.push_back("reward");
    }
    bool IsOpenPay() override { return payOpen; }
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail) override
    {
        // The id is part of the entry: CallPay with 7 logs "pay 7".
        calls.push_back("pay " + std::to_string(actionId));
        // Kept, not called. A second CallPay replaces the pair, so a test must answer the first
        // before that or lose it.
        paySuc = std::move(suc);
        payFail = std::move(fail);
    }
    void DeliverySuc(const KorvelSDK::DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail) override
    {
        calls.push_back("deliver " + std::to_string(goods.actionId));
        deliverSuc = std::move(suc);
        deliverFail = std::move(fail);
    }
    void CheckReplenishment(GoodsCallback suc, TextCallback fail) override
    {
        calls.push_back("replenish");
        replenishSuc = std::move(suc);
        replenishFail = std::move(fail);
    }

    std::vector<std::string> calls;
    bool payOpen = true;
    // One slot for each kind of request, empty until the matching call has been made.
    GoodsCallback paySuc, deliverSuc, replenishSuc;
    TextCallback payFail, deliverFail, replenishFail;
};

} // namespace sdktest
