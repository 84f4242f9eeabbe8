/*
 * Checks how the dialog manager queues, creates, masks and closes dialogs. `Open` and `Add` put a
 * dialog in the queue, where the next waits until the one before is destroyed, while `Create`
 * makes one at once beside the queue. Closing leads to a single destroy step that answers the
 * callback and lets the queue go on, either at once or after the out-animations. Callbacks made by
 * `Note` write to `answers`, and the fixture's `seen` holds the opened and closed events, so tests
 * can compare the order of both.
 */
#include "framework/ui/dialog/DialogManager.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/dialog/Dialog.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
class DialogManagerTest : public uitest::FrameworkUiFixture
{
protected:
    void SetUp() override
    {
        // Empties the test folder before filling it, so the templates below must be written after
        // it.
        FrameworkUiFixture::SetUp();
        WriteData("Panels/A.json", uitest::DialogTemplate("A", ""));
        WriteData("Panels/B.json", uitest::DialogTemplate("B", ""));
        WriteData("Panels/C.json", uitest::DialogTemplate("C", ""));
    }

    DialogManager& dialogs = DialogManager::Instance();

    /// Answers of the callbacks, "<path>:<result>".
    std::vector<std::string> answers;
    // The path is copied into the callback, but `answers` is reached through `this`, so the
    // callback must not be called after the fixture is gone.
    DialogCallback Note(const std::string& path)
    {
        return [this, path](UIResult result) { answers.push_back(path + ":" + UIResultName(result)); };
    }

    // Leaves out masks already marked for destruction, which can stay among the canvas's children
    // until a later frame.
    int MasksOnCanvas()
    {
        int count = 0;
        for (const engine::Transform* child : dialogs.GetDialogCanvas()->GetTransform().GetChildren())
            if (child->GetSceneObject().GetName() == "CW_UIMask" && !child->GetSceneObject().IsDestroyRequested())
                ++count;
        return count;
    }
};
} // namespace

TEST_F(DialogManagerTest, QueuedDialogsOpenOneAfterAnotherEachAfterTheOneBeforeIsDestroyed)
{
    dialogs.Open("Panels/A", Note("A"));
    dialogs.Open("Panels/B", Note("B"));
    dialogs.Open("Panels/C", Note("C"));
    // Passing time does not move the queue: A stays open, and the count of 2 covers the waiting B
    // and C without it.
    Frames(3);
    EXPECT_TRUE(dialogs.HasDialog("Panels/A"));
    EXPECT_FALSE(dialogs.HasDialog("Panels/B"));
    EXPECT_FALSE(dialogs.HasDialog("Panels/C"));
    EXPECT_EQ(dialogs.QueuedCount(), 2u);

    // In the order they were queued, each once the one before is closed.
    for (const char* path : {"Panels/A", "Panels/B", "Panels/C"})
    {
        // No frame runs in this loop, so closing one dialog without animation must open the next
        // before `Close` returns.
        ASSERT_TRUE(dialogs.HasDialog(path)) << path;
        dialogs.GetDialog(path)->Result = UIResult::OK;
        dialogs.GetDialog(path)->Close(false);
        EXPECT_FALSE(dialogs.HasDialog(path));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"A:OK", "B:OK", "C:OK"}));
    // The destroy step of each comes before the next opens.
    EXPECT_EQ(EventTypes(), (std::vector<std::string>{"dialog_opened", "dialog_closed", "dialog_opened", "dialog_closed",
                                                      "dialog_opened", "dialog_closed"}));
    // Picks one letter per event: 0 and 1 are A's opening and closing, 2 and 3 are B's, 4 and 5
    // are C's.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(seen[i]["path"], std::string("Panels/") + "AABBCC"[i]) << i;
    EXPECT_EQ(seen[1]["result"], "OK");
    EXPECT_EQ(dialogs.QueuedCount(), 0u);
}

TEST_F(DialogManagerTest, ADialogMadeOnTopOfTheQueuedOneDoesNotReleaseTheQueue)
{
    dialogs.Open("Panels/A", Note("A"));
    dialogs.Add("Panels/C", Note("C"));
    Dialog* onTop = dialogs.Create("Panels/B", Note("B"));
    ASSERT_NE(onTop, nullptr);
    // B never went through the queue, so its end must not count as the end of A, which C waits
    // for.
    onTop->Close(false);
    EXPECT_FALSE(dialogs.HasDialog("Panels/C")) << "the queued A is still open";
    dialogs.GetDialog("Panels/A")->Close(false);
    EXPECT_TRUE(dialogs.HasDialog("Panels/C"));
}

TEST_F(DialogManagerTest, TheDestroyStepWaitsForTheLongestOutAnimationAndRunsOnce)
{
    // The longer animation is the second: picking the first would destroy the dialog at 0.3 s.
    WriteData("Panels/Anim.json",
              uitest::DialogTemplate("Anim", R"({"type": "DialogShowHideScaleAnim", "durationOut": 0.3},
                                                {"type": "DialogShowHideScaleAnim", "durationOut": 0.5})"));
    Dialog* dialog = dialogs.Create("Panels/Anim", Note("Anim"));
    ASSERT_NE(dialog, nullptr);
    RunFor(0.5);
    dialog->Close(true);
    // The second call must not start another countdown to the destroy step.
    dialog->Close(true);
    // 0.4 s lies between the two animations' 0.3 s and 0.5 s, so a dialog destroyed at the shorter
    // one would be gone here. The next 0.15 s passes the longer one.
    RunFor(0.4);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(dialogs.HasDialog("Panels/Anim"));
    RunFor(0.15);
    EXPECT_EQ(answers, (std::vector<std::string>{"Anim:None"}));
    EXPECT_FALSE(dialogs.HasDialog("Panels/Anim"));
    // Leaves time for a second destroy step to show itself, if there were one.
    RunFor(1.0);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogManagerTest, ClosingTwiceOrAfterAnAnimatedCloseRunsTheDestroyStepOnce)
{
    WriteData("Panels/Anim.json", uitest::DialogTemplate("Anim", R"({"type": "DialogShowHideScaleAnim"})"));
    Dialog* animated = dialogs.Create("Panels/Anim", Note("Anim"));
    animated->Close(true);
    // Neither cuts the running out-animation short nor adds a destroy step. That is why A, closed
    // later but without animation, answers first below.
    animated->Close(false);
    Dialog* plain = dialogs.Create("Panels/A", Note("A"));
    plain->Close(false);
    plain->Close(false);
    RunFor(1.0);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:None", "Anim:None"}));
    int closed = 0;
    for (const auto& entry : seen)
        closed += entry["type"] == "dialog_closed";
    EXPECT_EQ(closed, 2);
}

TEST_F(DialogManagerTest, MaskModesBlockCloseOrLeaveTouchesAlone)
{
    struct Case
    {
        PanelMaskMode mode;
        bool touchEnable;
        int masks;
        bool closedByTap;
    };
    // The mask's presence depends on the mode alone; `touchEnable` decides whether a tap on a
    // ClickDisappear mask closes the dialog, so the last case keeps its mask and stays open.
    const Case cases[] = {
        {PanelMaskMode::None, true, 0, false},
        {PanelMaskMode::Block, true, 1, false},
        {PanelMaskMode::ClickDisappear, true, 1, true},
        {PanelMaskMode::ClickDisappear, false, 1, false},
    };
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        answers.clear();
        Dialog* dialog = dialogs.Create("Panels/A", {}, c.mode, Note("A"));
        ASSERT_NE(dialog, nullptr);
        // Set after the dialog and its mask are made, so it has to be read when the tap comes.
        dialog->touchEnable = c.touchEnable;
        EXPECT_EQ(MasksOnCanvas(), c.masks);
        // A corner of the screen: the mask when there is one, else nothing of the dialog.
        EXPECT_EQ(ui.IsOverUi({8.0f, 8.0f}), c.masks > 0);
        ui.PointerDown(0, {8.0f, 8.0f});
        ui.PointerUp(0, {8.0f, 8.0f});
        EXPECT_EQ(dialogs.HasDialog("Panels/A"), !c.closedByTap);
        // Closes what the tap left open, so that each case ends with one answer and the path is
        // free for the next case.
        if (dialogs.HasDialog("Panels/A"))
            dialogs.GetDialog("Panels/A")->Close(false);
        EXPECT_EQ(answers, (std::vector<std::string>{"A:None"}));
        Frames(1);
        EXPECT_EQ(MasksOnCanvas(), 0) << "the mask goes with its dialog";
    }
}

TEST_F(DialogManagerTest, AMissingTemplateRemovesItsMaskAnswersNoneAndTheQueueGoesOn)
{
    base::LogCapture capture;
    dialogs.Open("Panels/Missing", Note("Missing"));
    dialogs.Open("Panels/B", Note("B"));
    // The answer has arrived by the time `Open` returns, without a frame being run. B can then
    // open at once, as the failed dialog does not hold the queue.
    EXPECT_EQ(answers, (std::vector<std::string>{"Missing:None"}));
    EXPECT_TRUE(dialogs.HasDialog("Panels/B"));
    EXPECT_TRUE(capture.Contains("KV.not find dialog Panels/Missing"));
    EXPECT_EQ(MasksOnCanvas(), 1) << "only B's mask is left";
    EXPECT_EQ(dialogs.Create("Panels/Missing", Note("Missing again")), nullptr);
    EXPECT_EQ(answers.back(), "Missing again:None");
}

TEST_F(DialogManagerTest, APathThatIsOpenIsRefusedAnsweredNoneAndLogged)
{
    Dialog* first = dialogs.Create("Panels/A", Note("first"));
    base::LogCapture capture;
    EXPECT_EQ(dialogs.Create("Panels/A", Note("second")), nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"second:None"}));
    EXPECT_TRUE(capture.Contains("KV.Dialog already exists，path:Panels/A"));
    EXPECT_EQ(dialogs.GetDialog("Panels/A"), first);
    // The refused call must not leave a mask of its own over the first dialog.
    EXPECT_EQ(MasksOnCanvas(), 1);
    // Through the queue too: the duplicate is answered and the queue is not stuck behind it.
    dialogs.Open("Panels/A", Note("queued"));
    // `first` is still open here, but it came from `Create`, so it does not hold B back.
    dialogs.Open("Panels/B", Note("B"));
    EXPECT_EQ(answers.back(), "queued:None");
    EXPECT_TRUE(dialogs.HasDialog("Panels/B"));
}

TEST_F(DialogManagerTest, ScriptedTapsReachADialogsCloseButton)
{
    dialogs.Create("Panels/A", Note("A"));
    Frames(1);
    // The object carries the name given in its template, "A", not its path "Panels/A". With no
    // out-animation the tap is answered at once, and as no `Result` was set the answer is None.
    EXPECT_TRUE(engine::UiSystem::Of(world).Tap("DialogCanvas/A/Close"));
    EXPECT_EQ(answers, (std::vector<std::string>{"A:None"}));
}

TEST_F(DialogManagerTest, DialogsOfAWorldThatIsGoneAreForgotten)
{
    {
        // While this world lives, the manager opens its dialogs there. A is still open when the
        // world is destroyed at the end of the block, so the manager has to drop both the dialog
        // and the canvas that went with it.
        engine::World other;
        engine::UiSystem::Of(other);
        dialogs.Open("Panels/A", Note("A"));
        EXPECT_TRUE(dialogs.HasDialog("Panels/A"));
    }
    // Back in the fixture's world: a new canvas, and the queue is not stuck behind the lost dialog.
    dialogs.Open("Panels/B", Note("B"));
    EXPECT_TRUE(dialogs.HasDialog("Panels/B"));
    EXPECT_FALSE(dialogs.HasDialog("Panels/A"));
    EXPECT_NE(dialogs.GetDialogCanvas(), nullptr);
}
