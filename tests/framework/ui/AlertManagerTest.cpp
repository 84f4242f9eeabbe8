/*
 * Drives the toast, the one- and two-button boxes and the loading overlay through the alert
 * manager, and checks both what is on screen and what the caller is told. The manager's widgets
 * sit under `AlertCanvas` in the fixture's world, so tests find them there by path. Game time
 * moves when a test runs frames, so animations and time-outs are checked just before and just
 * after the expected moment. Box actions append to `ran` and framework events arrive in the
 * fixture's `seen`; together they show which answer a box gave.
 */
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/UIEvents.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/alert/Alert.h"
#include "framework/ui/alert/AlertLoading.h"
#include "framework/ui/alert/AlertOK.h"
#include "framework/ui/dialog/DialogManager.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
class AlertManagerTest : public uitest::FrameworkUiFixture
{
protected:
    AlertManager& alerts = AlertManager::Instance();
    std::vector<std::string> ran;

    // Looks the toast up by path on each call, so it can still be asked once the toast is
    // destroyed and the pointer from `Show` must no longer be used.
    bool ToastAlive() { return world.FindObject("AlertCanvas/CW_Alert") != nullptr; }
};
} // namespace

TEST_F(AlertManagerTest, AlertsDrawAboveEveryDialog)
{
    const auto* dialogCanvas = DialogManager::Instance().GetDialogCanvas()->GetComponent<engine::Canvas>();
    const auto* alertCanvas = alerts.GetAlertCanvas()->GetComponent<engine::Canvas>();
    EXPECT_EQ(dialogCanvas->sortingOrder, 99);
    EXPECT_EQ(alertCanvas->sortingOrder, 999);
    EXPECT_TRUE(alerts.GetAlertCanvas()->IsKeptAcrossScenes());
}

TEST_F(AlertManagerTest, ToastWidthFollowsItsTextWithinItsBounds)
{
    // The floor of 500 is decided from the text's width before the screen counts: 450 is over 0.56
    // * 720 = 403.2 and still gives 500. Above the floor the screen caps the width: 600 is under
    // 0.56 * 1280 = 716.8 and is kept, while 900 on a 720 screen is cut to 403.2.
    EXPECT_FLOAT_EQ(Alert::BackgroundWidth(300.0f, 720), 500.0f);
    EXPECT_FLOAT_EQ(Alert::BackgroundWidth(450.0f, 720), 500.0f);
    EXPECT_FLOAT_EQ(Alert::BackgroundWidth(600.0f, 1280), 600.0f);
    EXPECT_FLOAT_EQ(Alert::BackgroundWidth(900.0f, 720), 403.2f);
}

TEST_F(AlertManagerTest, AToastIsDestroyedWhenItsOutAnimationEndsNotWhenItStarts)
{
    Alert* toast = alerts.Show("Saved", 1.0f);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetMessageLabel()->GetText(), "Saved");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["kind"], "toast");
    EXPECT_EQ(seen[0]["text"], "Saved");
    // 66 frames: the toast's 1 s is over and its out-animation has just begun.
    RunFor(1.1);
    // The out-animation plays (0.5 s in the template) with the toast still there.
    ASSERT_TRUE(ToastAlive());
    auto* animator = world.FindObject("AlertCanvas/CW_Alert")->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState(Alert::OUT_STATE));
    // About 1.4 s in, short of the end near 1.5 s; the second 0.3 s goes past it.
    RunFor(0.3);
    EXPECT_TRUE(ToastAlive());
    RunFor(0.3);
    EXPECT_FALSE(ToastAlive());
}

TEST_F(AlertManagerTest, AToastTextThatFitsTheRuleStaysOnOneLine)
{
    // A 1280 screen lifts the width cap to 716.8; at the fixture's 720 it would be 403.2.
    engine::Device::SetScreenSize(1280, 720);
    Frames(1);
    Alert* toast = alerts.Show("Verification complete. Have fun!", 1.0f);
    Frames(1);
    EXPECT_EQ(toast->GetMessageLabel()->GetLineCount(), 1);
}

TEST_F(AlertManagerTest, ALongToastWrapsAndItsBackgroundHoldsEveryLine)
{
    // There is no space in this text, so it has to break inside a word to wrap.
    Alert* toast = alerts.Show(std::string(400, 'w'), 1.0f);
    Frames(1);
    engine::SceneObject* background = world.FindObject("AlertCanvas/CW_Alert/AlertBg");
    ASSERT_NE(background, nullptr);
    const glm::vec2 size = background->GetComponent<engine::UiRect>()->GetSize();
    // A stretched label's size delta is its size minus its parent's, so negated it is the left and
    // right margin together. The background must be the 403.2 cap plus these margins.
    const float margins = -toast->GetMessageLabel()->GetRect().GetSizeDelta().x;
    EXPECT_FLOAT_EQ(size.x, 0.56f * 720.0f + margins);
    EXPECT_GT(margins, 0.0f);
    EXPECT_GT(toast->GetMessageLabel()->GetLineCount(), 1);
    EXPECT_GE(size.y, toast->GetMessageLabel()->GetPreferredHeight());
}

TEST_F(AlertManagerTest, TheTwoButtonBoxRunsOnlyTheActionOfItsAnswer)
{
    struct Case
    {
        const char* tap; // a button below the box, or nothing: closed another way
        std::vector<std::string> ran;
        const char* result;
    };
    // Closing without a button reports "None" yet still runs the cancel action, so the caller gets
    // an answer in each of the three cases.
    const Case cases[] = {
        {"OkBtn1", {"ok"}, "OK"},
        {"CancelBtn", {"cancel"}, "Cancel"},
        {nullptr, {"cancel"}, "None"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tap ? c.tap : "closed");
        ran.clear();
        seen.clear();
        // Each pass opens the same path, so the box of the pass before must be gone by now; while
        // it is open, a second one is refused with null.
        AlertOK* box = alerts.AlertOkAndCancel(
            "Watch a video?", [this] { ran.push_back("ok"); }, [this] { ran.push_back("cancel"); });
        ASSERT_NE(box, nullptr);
        // The template has two OK buttons: `okBtn` stands alone in the one-button box, `okBtn1`
        // sits beside Cancel here.
        EXPECT_FALSE(box->okBtn->GetSceneObject().IsActiveSelf());
        EXPECT_TRUE(box->okBtn1->GetSceneObject().IsActiveSelf());
        RunFor(0.5); // the show animation
        if (c.tap)
        {
            EXPECT_TRUE(engine::UiSystem::Of(world).Tap(std::string("AlertCanvas/CW_LSAlertOK/") + c.tap));
            EXPECT_TRUE(ran.empty()) << "the answer comes when the box has played out";
        }
        else
            box->Close(false);
        RunFor(0.5);
        EXPECT_EQ(ran, c.ran);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back()["type"], "alert_closed");
        EXPECT_EQ(seen.back()["result"], c.result);
    }
}

TEST_F(AlertManagerTest, TheOneButtonBoxShowsOneButtonAndRunsItsActionOnOK)
{
    AlertOK* box = alerts.AlertOK("show inters ad", [this] { ran.push_back("ok"); });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->GetText(), "show inters ad");
    EXPECT_TRUE(box->okBtn->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(box->cancelBtn->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(seen.back()["kind"], "ok");
    // A second box of the same path is refused, and its action never runs.
    EXPECT_EQ(alerts.AlertOK("again", [this] { ran.push_back("second"); }), nullptr);
    RunFor(0.5);
    // Calls the button's handler directly rather than tapping; the wait after it lets the box play
    // out before `ran` is read.
    box->OnOkBtnClick();
    RunFor(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
}

TEST_F(AlertManagerTest, TheBoxFollowsTheReferenceOrientationUnlessAPathIsSet)
{
    // The path is worked out on each call, so a changed setting counts at once. A set
    // `FMAlertOKPath` wins over the orientation.
    EXPECT_EQ(AlertManager::AlertOKPath(), "Widgets/CW_LSAlertOK");
    FrameworkConfig::ReferenceResolution = {1080.0f, 1920.0f};
    EXPECT_EQ(AlertManager::AlertOKPath(), "Widgets/CW_PAlertOK");
    FrameworkConfig::FMAlertOKPath = "Widgets/Custom";
    EXPECT_EQ(AlertManager::AlertOKPath(), "Widgets/Custom");
}

TEST_F(AlertManagerTest, TheLoadingOverlayHidesAtItsLatestTimeOut)
{
    std::vector<std::string> closed;
    // Declared after `closed`, so the subscription ends before the vector its callback writes to
    // is destroyed.
    engine::Subscription heard(UIEvents::OnEvent(), [&](const std::string& type, const UIEvents::Fields& fields) {
        if (type == "alert_closed")
            closed.push_back(fields.value("kind", "") + " " + fields.value("result", ""));
    });
    alerts.ShowLoading(10.0f, "Paying...");
    EXPECT_TRUE(alerts.IsLoadingShown());
    EXPECT_EQ(world.FindObject("AlertCanvas/CW_LoadingPanel/LoadingText")->GetComponent<engine::Label>()->GetText(),
              "Paying...");
    RunFor(1.0);
    // Replaces the pending time-out even though the new one ends sooner: called at 1 s with 2 s,
    // it hides at 3 s, not at 10 s. The checks fall at 2.9 s and 3.1 s, and the 8 s run after them
    // passes the first call's 10 s mark.
    alerts.ShowLoading(2.0f);
    EXPECT_FALSE(world.FindObject("AlertCanvas/CW_LoadingPanel/LoadingText")->IsActiveSelf()) << "no message, no text";
    RunFor(1.9);
    EXPECT_TRUE(alerts.IsLoadingShown());
    RunFor(0.2);
    EXPECT_FALSE(alerts.IsLoadingShown());
    // The first call's 10 s pass without showing it again; HideLoading cancels a pending time-out.
    RunFor(8.0);
    EXPECT_FALSE(alerts.IsLoadingShown());
    alerts.ShowLoading(1.0f);
    alerts.HideLoading();
    EXPECT_FALSE(alerts.IsLoadingShown());
    alerts.ShowLoading(5.0f);
    // Long enough for the cancelled 1 s time-out to have fired, and well short of this call's own
    // 5 s.
    RunFor(1.5);
    EXPECT_TRUE(alerts.IsLoadingShown()) << "the cancelled 1 s time-out hid nothing";
    alerts.HideLoading();
    alerts.HideLoading(); // nothing shown: no second end
    // Each end of a shown overlay is announced once, with how it ended.
    EXPECT_EQ(closed, (std::vector<std::string>{"loading timeout", "loading hidden", "loading hidden"}));
}

TEST_F(AlertManagerTest, TheLoadingOverlaySwallowsTouchesAndStaysOnTop)
{
    alerts.AlertOK("under the overlay");
    alerts.ShowLoading(5.0f);
    Frames(1);
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    // The box is open and its button is in place, but the overlay shown after it takes the touch.
    // The corner check below shows that the overlay reaches past the box.
    EXPECT_FALSE(ui.Tap("AlertCanvas/CW_LSAlertOK/OkBtn"));
    EXPECT_TRUE(ui.IsOverUi({10.0f, 10.0f}));
}
