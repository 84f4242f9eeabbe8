/*
 * Plays the level's states through a real session, from the menu to the claimed reward and back.
 * The first touch leads from Menu to Playing; swallowing everything leads to Won, and the end of
 * the countdown to ReviveOffer and then Lost. Both ways go on through Finish and Complete, and the
 * claim returns to Menu. The state lives in static members of LevelController, which the tests
 * read between steps. A prepared save file must be written before Start, because the session reads
 * it while starting.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/alert/AlertManager.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/timer/CountdownTimer.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/meta/UIMainMenu.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/meta/RevivePanel.h"
#include "game/meta/TimerUpgrade.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UILevelCompleteBase.h"
#include "game/meta/UpgradeFactory.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class LevelControllerTest : public testing::SessionFixture
{
protected:
    // Leaves the game in the menu with the joystick reachable. Touch would otherwise land on the
    // loading screen and start nothing.
    void Start()
    {
        StartSession();
        RunFrames(2);
        ASSERT_EQ(LevelController::State(), LevelState::Menu);
        // The loading screen covers the joystick until it has faded.
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    }

    // A finger on the joystick and off again.
    void Touch()
    {
        // One frame held and one released, so the game sees both the press and its end. The
        // resulting state is not checked here, because one test touches again during play and
        // expects no effect.
        session->GetInput().HoldJoystick(glm::vec2(0.0f));
        RunFrames(1);
        session->GetInput().ReleaseJoystick();
        RunFrames(1);
    }

    // Swallows props as the hole would: each one is paid and counted, then hides.
    void Swallow(std::size_t count)
    {
        auto& props = LevelController::LevelBehavior->prop;
        // Each call begins at prop 0 again, so a second call also hands over props that are
        // already eaten. A count beyond the list stops at its end.
        for (std::size_t i = 0; i < count && i < props.size(); ++i)
        {
            LevelController::LevelBehavior->OnPropEaten(*props[i]);
            props[i]->GetSceneObject().SetActive(false);
        }
    }

    UILevelCompleteBase* Complete() const { return gamekit::UIController::GetPage<UILevelCompleteBase>(); }

    bool Tap(const std::string& path) { return engine::UiSystem::Of(session->GetWorld()).Tap(path); }

    // Holds the finish page, as a player delivers the props, until the level-complete page shows.
    bool DeliverUntilComplete(double limit)
    {
        // The limit applies to each of the two waits, so a call with 6.0 may take up to 12 game
        // seconds.
        if (!RunUntil([] { return gamekit::UIController::IsPageDisplayed<UIFinish>(); }, limit))
        {
            return false;
        }
        engine::UiSystem& ui = engine::UiSystem::Of(session->GetWorld());
        // The result is kept instead of returned at once, so that Release below runs on every path
        // and no finger stays down for later taps.
        const bool pressed = ui.Press(UIFinish::PATH);
        const bool complete = RunUntil([] { return LevelController::State() == LevelState::Complete; }, limit);
        ui.Release();
        return pressed && complete;
    }

    std::string RevivePath() const
    {
        // Ends with a slash, so a test only appends the button's name.
        return LevelController::uiGame->GetRevivePanel()->GetSceneObject().GetPath() + "/Panel/";
    }

    double TimeOf(const std::string& type) const
    {
        const auto entries = session->GetEventLog()->EntriesOf(type);
        // The last entry counts when a type was logged several times. Without any entry the -1
        // makes a comparison with game time fail instead of reading from an empty list.
        return entries.empty() ? -1.0 : entries.back()["t"].get<double>();
    }

    std::string SaveText() const
    {
        // A missing file reads as an empty text, in which no search succeeds, so the check fails
        // normally.
        return base::Files::ReadText(gamekit::SaveController::GetFilePath()).value_or("");
    }
};

TEST_F(LevelControllerTest, AFreshSaveStartsInTheMenuOfLevelZeroWithAFullPausedTimer)
{
    Start();
    EXPECT_EQ(GameController::LevelId(), 0);
    // Compares addresses: the running level is the database's own entry and not a copy.
    EXPECT_EQ(LevelController::LevelData, &LevelController::Database().levels[0]);
    EXPECT_FALSE(LevelController::IsGamePlayActive());
    EXPECT_FALSE(LevelController::isRevived);
    const gamekit::CountdownTimer* timer = gamekit::CountdownTimer::Instance();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->IsPlaying());
    // The full time comes from the timer upgrade's current stage, so the test holds when the stage
    // values are changed.
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), UpgradeFactory::Timer()->GetCurrentStage().Seconds());
    EXPECT_TRUE(gamekit::Joystick::Instance()->IsControlEnabled());
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UIMainMenu>());
    const auto loaded = session->GetEventLog()->EntriesOf("level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["level"], 0);
    EXPECT_EQ(loaded[0]["props"], LevelController::LevelData->props.size());
    EXPECT_EQ(Count("sdk"), 2u); // the start-up interstitial and banner
}

TEST_F(LevelControllerTest, ASavedLevelBeyondTheListWrapsAround)
{
    ASSERT_TRUE(base::Files::WriteAtomic(saveDir + "/save.json",
                                           "{\"version\": 1, \"saves\": {\"Level Id\": {\"value\": 61}}}"));
    Start();
    const LevelDatabase& database = LevelController::Database();
    ASSERT_EQ(database.levels.size(), 60u);
    EXPECT_EQ(GameController::LevelId(), 61);
    // 61 % 60 = 1, so the second level is played while the saved number stays 61.
    EXPECT_EQ(LevelController::LevelData, &database.levels[1]);
}

TEST_F(LevelControllerTest, TheLargestSavedLevelIsClampedAndTheNextOneDoesNotOverflow)
{
    ASSERT_TRUE(base::Files::WriteAtomic(saveDir + "/save.json",
                                           "{\"version\": 1, \"saves\": {\"Level Id\": {\"value\": 2147483647}}}"));
    Start();
    // The save holds the largest 32-bit integer, to which adding one would overflow. Clamping on
    // reading leaves room, and NextLevel then stays at the cap.
    EXPECT_EQ(GameController::LevelId(), GameController::MAX_LEVEL_ID);
    GameController::NextLevel();
    EXPECT_EQ(GameController::LevelId(), GameController::MAX_LEVEL_ID);
    const auto* label = engine::SceneLookup::Component<engine::Label>(*engine::SceneObject::Find("Canvas/MainMenu"),
                                                                       "LevelLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find("1000000000"), std::string::npos) << label->GetText();
}

TEST_F(LevelControllerTest, PlayStartsOnTheFirstTouchOnlyAndClearsTempMoney)
{
    Start();
    // Stands for money left over from an earlier attempt, which the start of play has to clear.
    CurrenciesController::Set(CurrencyType::TempMoney, 5);
    Touch();
    EXPECT_EQ(LevelController::State(), LevelState::Playing);
    EXPECT_TRUE(LevelController::IsGamePlayActive());
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 0);
    EXPECT_TRUE(gamekit::CountdownTimer::Instance()->IsPlaying());
    // A marker: if the second touch started play again, it would be reset to 0 like the 5 before
    // it.
    CurrenciesController::Set(CurrencyType::TempMoney, 4);
    Touch();
    EXPECT_EQ(Count("play_started"), 1u);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 4); // the second touch was not seen
    // The pages need time to change over, unlike the state, which has switched already.
    RunSeconds(0.5);
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UIGame>());
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIMainMenu>());
}

TEST_F(LevelControllerTest, TheCountdownOffersOneReviveThenTheLevelIsLostAndFinishes)
{
    Start();
    Touch();
    // The 40 seconds are only an upper bound; the wait ends on the first frame that shows the
    // offer.
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::ReviveOffer; }, 40.0));
    EXPECT_FALSE(LevelController::IsGamePlayActive());
    EXPECT_FALSE(gamekit::Joystick::Instance()->IsControlEnabled());
    EXPECT_TRUE(LevelController::uiGame->GetRevivePanel()->IsShown());

    ASSERT_TRUE(Tap(RevivePath() + "ReviveButton"));
    RunSeconds(0.2);
    EXPECT_EQ(LevelController::State(), LevelState::ReviveOffer); // the video is still playing
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Playing; }, 1.0));
    EXPECT_TRUE(LevelController::isRevived);
    EXPECT_TRUE(LevelController::IsGamePlayActive());
    EXPECT_TRUE(gamekit::Joystick::Instance()->IsControlEnabled());
    // A revive buys 10 seconds, whatever the constant in the code says.
    EXPECT_NEAR(gamekit::CountdownTimer::Instance()->GetTimeLeft(), 10.0, 0.6);

    // The second end of the countdown goes straight to Lost.
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Lost; }, 12.0));
    // The countdown ended twice but made one offer, because isRevived was set by the first revive.
    EXPECT_EQ(Count("revive_offered"), 1u);
    EXPECT_EQ(Count("timer_completed"), 2u);
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Finish; }, 3.0));
    // The wait stopped on the frame that reached Finish, so the current game time is that moment;
    // 0.05 s allows three frames.
    EXPECT_NEAR(TimeOf("lost") + LevelController::FINISH_DELAY, session->GetWorld().GetGameTime(), 0.05);
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIGame>());

    // Nothing swallowed: the page shows 1 Money, and the claim pays that 1.
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 4.0));
    ASSERT_NE(Complete(), nullptr);
    EXPECT_EQ(Complete()->GetRewardCurrency(), game::CurrencyType::Money);
    EXPECT_EQ(Complete()->GetRewardAmount(), 1);
    const auto spawned = session->GetEventLog()->EntriesOf("finish_spawned");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]["collected"], 0);
    ASSERT_TRUE(Tap(Complete()->GetSceneObject().GetPath() + "/ClaimButton"));
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 1);
    // Read directly after the tap with no frame between, so the claim pays and returns to the menu
    // in one call.
    EXPECT_EQ(LevelController::State(), LevelState::Menu);
    // A lost level is not passed, so the number stays where it was.
    EXPECT_EQ(GameController::LevelId(), 0);
}

TEST_F(LevelControllerTest, SkippingTheReviveLosesTheLevelAndShowsTheTimeOutText)
{
    Start();
    Touch();
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::ReviveOffer; }, 40.0));
    RunSeconds(0.4); // the panel slides in
    ASSERT_TRUE(Tap(RevivePath() + "SkipButton"));
    EXPECT_EQ(LevelController::State(), LevelState::Lost);
    EXPECT_FALSE(LevelController::isRevived);
    RunSeconds(0.4);
    EXPECT_TRUE(engine::SceneObject::Find(std::string(UIGame::PATH) + "/TimeOut")->IsActiveSelf());
    // Counted before the delayed adverts are due. By then 0.4 s have passed since the skip, and
    // 2.6 s more reach 3.0 s, beyond the 2.5 s delay.
    const std::size_t adverts = Count("sdk");
    RunSeconds(2.6); // the interstitial and banner come 2.5 s after the skip
    EXPECT_EQ(Count("sdk"), adverts + 2);
}

TEST_F(LevelControllerTest, SwallowingEverythingWinsPaysGemsAndTheClaimStartsTheNextLevelFromScratch)
{
    Start();
    // Money and raised stages are set up so that the reset after a gems claim has something to
    // clear; from a fresh save the zeros below would prove nothing.
    CurrenciesController::Set(CurrencyType::Money, 50);
    UpgradeFactory::HoleSize()->UpgradeStage();
    UpgradeFactory::HoleSize()->UpgradeStage();
    UpgradeFactory::Timer()->UpgradeStage();
    UpgradeFactory::Income()->UpgradeStage();
    Touch();
    const std::size_t props = LevelController::LevelBehavior->prop.size();
    // One short of the total checks that the win depends on the last prop.
    Swallow(props - 1);
    EXPECT_EQ(LevelController::State(), LevelState::Playing); // not one prop early
    EXPECT_EQ(Count("won"), 0u);
    // Goes through the whole list again, though only the last prop is new. The "collected" check
    // below shows that the repeated ones were not counted twice.
    Swallow(props);
    EXPECT_EQ(LevelController::State(), LevelState::Won);
    EXPECT_FALSE(gamekit::CountdownTimer::Instance()->IsPlaying());
    EXPECT_FLOAT_EQ(LevelController::uiGame->GetLevelProgress(), 1.0f);

    ASSERT_TRUE(DeliverUntilComplete(6.0));
    EXPECT_EQ(session->GetEventLog()->EntriesOf("finish_spawned")[0]["collected"], props);
    ASSERT_EQ(Complete()->GetRewardCurrency(), game::CurrencyType::Gems);
    EXPECT_EQ(Complete()->GetRewardAmount(), LevelBehavior::GEMS_REWARD);

    ASSERT_TRUE(Tap(Complete()->GetSceneObject().GetPath() + "/ClaimButton"));
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 3);
    // The 50 from before and the money earned in the level are both gone: a new level starts with
    // gems only.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 0);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 0);
    EXPECT_EQ(UpgradeFactory::HoleSize()->GetUpgradeLevel(), 0);
    EXPECT_EQ(UpgradeFactory::Timer()->GetUpgradeLevel(), 0);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 0);
    EXPECT_EQ(GameController::LevelId(), 1);
    EXPECT_EQ(LevelController::State(), LevelState::Menu);
    EXPECT_FALSE(LevelController::isRevived);
    // The level number and the gems are on disk at once, not at the next automatic save.
    EXPECT_NE(SaveText().find("\"Level Id\": {\n      \"value\": 1"), std::string::npos);

    RunSeconds(0.5); // the next level's props come in 0.3 s later
    EXPECT_EQ(LevelController::LevelData, &LevelController::Database().levels[1]);
    EXPECT_EQ(LevelController::LevelBehavior->prop.size(), LevelController::LevelData->props.size());
    // The timer was stopped by the win, so it must be refilled, and with the first stage's
    // seconds, since its upgrade was reset too.
    EXPECT_FLOAT_EQ(gamekit::CountdownTimer::Instance()->GetTimeLeft(),
                    UpgradeFactory::Timer()->GetCurrentStage().Seconds());
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UIMainMenu>());
    EXPECT_FLOAT_EQ(LevelController::uiGame->GetLevelProgress(), 0.0f);
}

TEST_F(LevelControllerTest, AMoneyClaimKeepsEveryStageAndReplaysTheSameLevel)
{
    Start();
    CurrenciesController::Set(CurrencyType::Money, 7);
    UpgradeFactory::HoleSize()->UpgradeStage();
    UpgradeFactory::Income()->UpgradeStage();
    Touch();
    Swallow(2);
    // Read before the level is lost, as the amount the reward page must offer later.
    const int earned = CurrenciesController::Get(CurrencyType::TempMoney);
    EXPECT_GT(earned, 0);
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::ReviveOffer; }, 40.0));
    RunSeconds(0.4);
    ASSERT_TRUE(Tap(RevivePath() + "SkipButton"));
    ASSERT_TRUE(DeliverUntilComplete(6.0));
    ASSERT_EQ(Complete()->GetRewardCurrency(), game::CurrencyType::Money);
    EXPECT_EQ(Complete()->GetRewardAmount(), earned);

    // The ×3 video, then both claim buttons in one frame: paid once, tripled.
    const std::string page = Complete()->GetSceneObject().GetPath();
    ASSERT_TRUE(Tap(page + "/MultiplyButton"));
    // Long enough for the quiet SDK's video to answer; claiming sooner would pay the single
    // amount.
    RunSeconds(0.7);
    EXPECT_TRUE(Complete()->IsMultiplied());
    ASSERT_TRUE(Tap(page + "/ClaimButton"));
    Complete()->Claim(); // the other button, or a second press, before the page has gone
    EXPECT_EQ(Count("claimed"), 1u);
    // The 7 from before stays untripled: with 5 earned the total is 7 + 15 = 22. A second payment
    // would make it 37.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 7 + 3 * earned);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 0);
    // Unlike a gems claim, a money claim keeps the stages, so the player retries the level
    // stronger.
    EXPECT_EQ(UpgradeFactory::HoleSize()->GetUpgradeLevel(), 1);
    EXPECT_EQ(UpgradeFactory::Income()->GetUpgradeLevel(), 1);
    EXPECT_EQ(GameController::LevelId(), 0);
    EXPECT_EQ(LevelController::State(), LevelState::Menu);
    // One entry from the start and one from the claim: a replay is logged as a load of its own,
    // even with the level number unchanged.
    EXPECT_EQ(Count("level_loaded"), 2u);

    // The swallowed props come back in place, frozen.
    RunSeconds(0.6);
    for (PropBehavior* prop : LevelController::LevelBehavior->prop)
    {
        EXPECT_TRUE(prop->GetSceneObject().IsActiveSelf());
        EXPECT_FALSE(prop->IsEaten());
    }
    // Without this reset the replay would begin with progress already made and could be won before
    // everything is swallowed.
    EXPECT_EQ(LevelController::LevelBehavior->collectedPrice, 0);
}

TEST_F(LevelControllerTest, AVideoThatAnswersAfterTheClaimTriplesNothing)
{
    Start();
    Touch();
    Swallow(1);
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::ReviveOffer; }, 40.0));
    RunSeconds(0.4);
    ASSERT_TRUE(Tap(RevivePath() + "SkipButton"));
    ASSERT_TRUE(DeliverUntilComplete(6.0));
    // Taken before the video is started, so it is the single amount that the claim should pay.
    const int reward = Complete()->GetRewardAmount();
    const std::string page = Complete()->GetSceneObject().GetPath();
    ASSERT_TRUE(Tap(page + "/MultiplyButton"));
    // The SDK's loading overlay covers the page while the video plays; a late video outlives it.
    KorvelFramework::AlertManager::Instance().HideLoading();
    ASSERT_TRUE(Tap(page + "/ClaimButton")); // before the video has answered
    // Longer than the 0.7 s that suffice for a video in the test before, so the answer has arrived
    // by now.
    RunSeconds(1.0);
    // The save was fresh, so the money is the reward alone; a late tripling would show as three
    // times that.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), reward);
}

TEST_F(LevelControllerTest, TheSaveIsWrittenOnAPurchaseAndOnQuit)
{
    Start();
    CurrenciesController::Set(CurrencyType::Money, 100);
    auto* menu = gamekit::UIController::GetPage<UIMainMenu>();
    ASSERT_NE(menu, nullptr);
    RunSeconds(1.0); // the buttons slide in
    ASSERT_TRUE(Tap(menu->GetSceneObject().GetPath() + "/Upgrades/HoleSize"));
    EXPECT_EQ(UpgradeFactory::HoleSize()->GetUpgradeLevel(), 1);
    // No frame has run since the tap, so the purchase itself wrote the file and not an automatic
    // save.
    EXPECT_NE(SaveText().find("\"Upgrade: 1\": {\n      \"upgradeLevel\": 1"), std::string::npos);

    // Changes the number without going through a claim, so the check after Quit finds a value that
    // no earlier step of this test has written.
    GameController::SetLevelId(4);
    session->Quit();
    EXPECT_NE(SaveText().find("\"Level Id\": {\n      \"value\": 4"), std::string::npos);
}
} // namespace
} // namespace game
