/*
 * Tests the editor platform, which stands in for ads, payment, the album and social calls with
 * alerts, timers and fixed data. Calls mostly go through the manager, to which SetUp hands the
 * editor; the tests then answer the alerts on the recorded screens or run time forward, and check
 * the callbacks and events that follow. Payment also talks to the scripted server. Static settings
 * such as KVEditorConfig choose between behaviours, so a test sets them before the call they
 * affect.
 */
#include "sdk/platform/KVEditor.h"

#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/WeChatConfig.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
class KVEditorTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
    }
    KVEditor* editor = nullptr;
};

TEST_F(KVEditorTest, VideosAreAlertsThatThePlayerConfirmsOrCancels)
{
    std::vector<std::string> heard;
    engine::Subscription closes(SDKEvent::RewardClose, [&](bool ok) { heard.push_back(ok ? "close ok" : "close cancel"); });
    Manager().ShowReward([&] { heard.push_back("granted"); }, [&] { heard.push_back("failed"); });
    ASSERT_EQ(screens->Kinds(), (std::vector<std::string>{"ok_cancel:show reward ad"}));
    screens->Answer(KVScreens::RESULT_OK);
    Manager().ShowReward([&] { heard.push_back("granted"); }, [&] { heard.push_back("failed"); });
    // An answer other than RESULT_OK counts as a cancel: the reward fails and a toast follows.
    screens->Answer(2);
    // The game's own callback runs before the RewardClose event, for a granted and for a refused
    // reward.
    EXPECT_EQ(heard, (std::vector<std::string>{"granted", "close ok", "failed", "close cancel"}));
    EXPECT_EQ(screens->Kinds().back(), "toast:视频播放失败");
    EXPECT_FALSE(editor->IsRewardSuc);
}

TEST_F(KVEditorTest, InterstitialsAreOneButtonAlerts)
{
    int closed = 0;
    std::vector<bool> answers;
    engine::Subscription watch(SDKEvent::IntersClose, [&] { ++closed; });
    Manager().ShowInsterByOther(2, [&](bool shown) { answers.push_back(shown); }, "");
    Manager().ShowIntersByPause(2, nullptr, "");
    Manager().ShowIntersByFinish(2, nullptr, "");
    Manager().ShowInters(nullptr, "");
    EXPECT_EQ(screens->Kinds(), (std::vector<std::string>{"ok:Show Inters By Other", "ok:Show Inters By Pause",
                                                          "ok:Show Inters By Finish", "ok:show inters ad"}));
    // Answer returns false once no alert is left to close, which ends the loop.
    while (screens->Answer(KVScreens::RESULT_OK))
    {
    }
    // The first alert's OK answers the callback stored last (the base keeps one), once.
    EXPECT_EQ(closed, 4);
    // Only the first call passed a callback and the later ones passed null, so its answer may have
    // been replaced before the first alert closes.
    EXPECT_LE(answers.size(), 1u);
}

TEST_F(KVEditorTest, PaymentCreatesAnOrderAndPaysASecondLater)
{
    Server().Set("/mini/order/unifyCreateOrder",
                 R"({"code":200,"data":{"price":6.5,"actionId":99,"orderId":"ord-1","orderSn":"sn-1"}})");
    Server().Set("/mini/order/updateOrderStatus", R"({"code":200})");
    WeChatConfig::AppID = "wx-app";
    std::vector<DataStruct::GoodsData> paid;
    Manager().CallPay(7, [&](const DataStruct::GoodsData& goods) { paid.push_back(goods); }, nullptr);
    // Settling finishes the order request only. The payment itself comes a second later: not yet
    // after 0.9 seconds, but there after 1.1.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(paid.empty());
    RunFor(0.9);
    EXPECT_TRUE(paid.empty());
    RunFor(0.2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].orderId, "ord-1");
    EXPECT_FLOAT_EQ(paid[0].price, 6.5f);
    // The goods keep the id given to CallPay, 7, and not the 99 in the server's answer.
    EXPECT_EQ(paid[0].actionId, 7);

    const sdktest::Seen order = server->RequestsTo("/mini/order/unifyCreateOrder").at(0);
    EXPECT_EQ(order.method, "POST");
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(order.body);
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    // The body carries both "appId" and "appid"; the order counts here, because the ordered JSON
    // type keeps it.
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "appid", "actionId", "currency", "userInfo", "count"}));
    EXPECT_EQ(body["appid"], "wx-app");
    EXPECT_EQ(body["actionId"], "7");
    EXPECT_EQ(order.Header("aymentType"), "2");
    EXPECT_EQ(order.Header("gameVersion"), "1");
    EXPECT_EQ(order.Header("channel"), "wx");
    EXPECT_TRUE(server->RequestsTo("/mini/order/updateOrderStatus").empty());

    // With status reports, the payment reports "buy" and the delivery "give" before answering.
    KVEditorConfig::IsPaySucReport = true;
    // The first payment was made with reports off, so it sent no "buy"; its delivery now adds a
    // lone "give" as reports[0].
    Manager().DeliverySuc(paid[0], nullptr, nullptr);
    ASSERT_TRUE(Settle());
    Manager().CallPay(8, [&](const DataStruct::GoodsData& goods) { paid.push_back(goods); }, nullptr);
    ASSERT_TRUE(Settle());
    RunFor(1.1);
    // Once the second has passed, the "buy" report still has to travel, and the payment is
    // answered only after it.
    ASSERT_TRUE(Settle());
    ASSERT_EQ(paid.size(), 2u);
    int delivered = 0;
    // Subscribed after the first delivery, so only the second one is counted.
    engine::Subscription watch(SDKEvent::DeliverySuc, [&](const DataStruct::GoodsData&) { ++delivered; });
    Manager().DeliverySuc(paid[1], nullptr, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(delivered, 1);
    const auto reports = server->RequestsTo("/mini/order/updateOrderStatus");
    ASSERT_EQ(reports.size(), 3u); // give (the first delivery, reported now), buy, give
    // The second payment's "buy" goes out as status 1 and its delivery's "give" as status 4.
    EXPECT_NE(reports[1].target.find("status=1"), std::string::npos);
    EXPECT_NE(reports[2].target.find("status=4"), std::string::npos);
}

TEST_F(KVEditorTest, AFailedOrderReachesTheFailureAndEndsThePayment)
{
    Server().Set("/mini/order/unifyCreateOrder", R"({"code":500,"msg":"no goods"})");
    std::vector<std::string> failures;
    Manager().CallPay(7, nullptr, [&](const std::string& text) { failures.push_back(text); });
    ASSERT_TRUE(Settle());
    // The failure callback receives the server's whole answer as text, not just its "msg".
    EXPECT_EQ(failures, (std::vector<std::string>{R"({"code":500,"msg":"no goods"})"}));
    EXPECT_FALSE(Manager().IsPaying());
}

TEST_F(KVEditorTest, ReplenishmentFindsTheConfiguredGoodsOnly)
{
    std::vector<std::string> got;
    Manager().CheckReplenishment([&](const DataStruct::GoodsData& g) { got.push_back(std::to_string(g.actionId)); },
                                 [&](const std::string& text) { got.push_back(text); });
    // With no goods configured the failure comes before the call returns.
    EXPECT_EQ(got, (std::vector<std::string>{"CheckReplenishment fail KVEditorConfig.ReplenishmentGoods = null"}));
    DataStruct::GoodsData goods;
    goods.actionId = 12;
    KVEditorConfig::ReplenishmentGoods = goods;
    Manager().CheckReplenishment([&](const DataStruct::GoodsData& g) { got.push_back(std::to_string(g.actionId)); },
                                 nullptr);
    EXPECT_EQ(screens->Kinds().back(), "ok:text of sdk_replenishment_tip");
    // The player counts as paying until the alert is confirmed; only then are the goods handed
    // over and the payment ended.
    EXPECT_TRUE(Manager().IsPaying());
    screens->Answer(KVScreens::RESULT_OK);
    EXPECT_EQ(got.back(), "12");
    EXPECT_FALSE(Manager().IsPaying());
}

TEST_F(KVEditorTest, AlbumPicturesArePngFilesInTheSaveFolder)
{
    engine::Texture picture(engine::Image::Blank(4, 2));
    int saved = 0;
    Manager().SaveImageToAlbum(&picture, [&] { ++saved; }, nullptr);
    // Checked right after the call, so the picture is saved and reported before it returns.
    EXPECT_EQ(saved, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "save"))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("test_", 0), 0u);
    // The time stamp has a fixed width, so the name's length is constant: 5 for "test_", 19 for
    // the stamp and 4 for ".png" make 28.
    EXPECT_EQ(names[0].size(), std::string("test_2026-01-01-00-00-00.png").size());
    EXPECT_TRUE(engine::Image::ReadFile((folder / "save" / names[0]).string()));
}

TEST_F(KVEditorTest, TheBannerIsOnePictureShownAndHidden)
{
    Manager().ShowBanner({});
    engine::SceneObject* banner = editor->GetBannerObject();
    ASSERT_NE(banner, nullptr);
    Manager().HideBanner();
    EXPECT_FALSE(banner->IsActiveSelf());
    Manager().ShowBanner({});
    // Hiding only deactivates the object; showing again must reuse it instead of building a second
    // banner.
    EXPECT_EQ(editor->GetBannerObject(), banner);
    EXPECT_TRUE(banner->IsActiveSelf());
}

TEST_F(KVEditorTest, TheBannerTakesTheStylesSizeAndAWidthOfZeroSpansTheScreen)
{
    // A banner size from the style, with the anchors and horizontal size delta it should lead to.
    struct Case
    {
        float width;
        float height;
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
        float sizeX;
    };
    // For width 0 the anchors run from 0 to 1 across the parent and the size delta is 0, so the
    // banner fills the width. For 800 both anchors sit at 0.5, which centres it, and the size
    // delta is the width itself.
    for (const Case& c : {Case{0.0f, 300.0f, {0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f}, Case{800.0f, 125.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, 800.0f}})
    {
        SCOPED_TRACE(c.width);
        KVEditorConfig::BannerStyle = KVRect{0.0f, 0.0f, c.width, c.height};
        // A new editor for each case has no banner yet, so ShowBanner must build one with the
        // style just set.
        KVEditor* fresh = engine::SceneObject::Create("Banner test")->AddComponent<KVEditor>();
        Manager().SetSDK(fresh);
        Manager().ShowBanner({});
        ASSERT_NE(fresh->GetBannerObject(), nullptr);
        const auto* frame = fresh->GetBannerObject()->GetComponent<engine::UiRect>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetAnchorMin(), c.anchorMin);
        EXPECT_EQ(frame->GetAnchorMax(), c.anchorMax);
        EXPECT_EQ(frame->GetSizeDelta(), glm::vec2(c.sizeX, c.height));
        Manager().HideBanner();
    }
    // Gives the manager the fixture's editor back after the temporary ones.
    Manager().SetSDK(editor);
}

TEST_F(KVEditorTest, SocialCallsAnswerWithTestData)
{
    KVEditorConfig::AvatarUrl = "http://127.0.0.1/images/avatar.png";
    std::vector<DataStruct::InviteDataList> friends;
    editor->QueryInviteData([&](const std::vector<DataStruct::InviteDataList>& list) { friends = list; });
    // The friends are numbered from 0, so the fifth has id 4 and the name "test4". This and the
    // other answers arrive before the calls return, so there is no waiting.
    ASSERT_EQ(friends.size(), 5u);
    EXPECT_EQ(friends[4].id, 4);
    EXPECT_EQ(friends[4].nickName, "test4");
    EXPECT_EQ(friends[4].avatar, KVEditorConfig::AvatarUrl);
    DataStruct::UserInfo info;
    editor->GetUserInfo([&](const DataStruct::UserInfo& got) { info = got; }, nullptr);
    EXPECT_EQ(info.nickName, "Test NickName");
    bool shared = false, invited = false;
    editor->Share("menu", [&](bool ok) { shared = ok; });
    editor->Invite([&](bool ok) { invited = ok; });
    EXPECT_TRUE(shared && invited);
}
} // namespace
} // namespace KorvelSDK
