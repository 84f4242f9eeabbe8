/*
 * Drives bursts of currency icons from spawn to landing and checks what a player hears and sees
 * and when the reward action runs. The fixture builds a small canvas with a source, a target and a
 * cloud object, and records the pitch of played clips. A test first calls MakeCloud, then the
 * static SpawnCurrency, which gets only a kind's name and so must find the registered cloud
 * itself. Frames then run until the icons have drifted, rested and flown to the target.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/pool/Pool.h"
#include "gamekit/pool/PoolManager.h"
#include "game/flow/GameComponents.h"
#include "game/meta/CurrencyCloud.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{

class CurrencyCloudTest : public testing::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RegisterGameComponents();
        // 441 silent samples at 44100 Hz make a clip of 10 ms; the tests tell the two clips apart
        // by address, not by content.
        appear = std::make_shared<engine::AudioClip>("appear", std::vector<std::int16_t>(441, 0), 1, 44100);
        collect = std::make_shared<engine::AudioClip>("collect", std::vector<std::int16_t>(441, 0), 1, 44100);
        // Only the collect clip is matched by address; a sound of any other clip lands in
        // appearPitches, so an extra sound breaks the tests that count one burst.
        played = engine::Subscription(gamekit::AudioController::OnSoundPlayed(),
                                      [this](const engine::AudioClip& clip, float, float pitch) {
                                          (&clip == collect.get() ? collectPitches : appearPitches).push_back(pitch);
                                      });
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::UiRect>()->SetSize(glm::vec2(720.0f, 1280.0f));
        source = engine::SceneObject::Create("Source", canvas)->AddComponent<engine::UiRect>();
        source->SetAnchoredPosition(glm::vec2(0.0f, -300.0f));
        target = engine::SceneObject::Create("Target", canvas)->AddComponent<engine::UiRect>();
        target->SetAnchoredPosition(glm::vec2(250.0f, 550.0f));
        cloudObject = engine::SceneObject::Create("CurrencyCloud", canvas);
        cloudObject->AddComponent<engine::UiRect>();
        // MakeCloud never assigns floatingText, so the cloud has to pick up this label from the
        // scene on its own.
        engine::SceneObject* text = engine::SceneObject::Create("FloatingText", cloudObject);
        text->AddComponent<engine::UiRect>();
        text->AddComponent<engine::Label>();
    }

    void TearDown() override
    {
        // Pools go before the base fixture is torn down, so that no pool of icons is carried into
        // the next test.
        gamekit::PoolManager::DestroyAllPools();
        GameFixture::TearDown();
    }

    // A cloud with the kinds named, each with the shipped gem icon and the test's clips.
    CurrencyCloud& MakeCloud(const std::vector<std::string>& names)
    {
        // The kinds are filled in before the component is attached, so they are already there for
        // any setup that attaching sets off. The scene object then owns the cloud, and the
        // returned reference lives no longer than it does.
        auto cloud = std::make_unique<CurrencyCloud>();
        for (const std::string& name : names)
        {
            CurrencyCloud::FloatingCloudCase kind;
            kind.name = name;
            kind.iconObject = engine::Resources::LoadTemplate("Templates/UI/CloudGem");
            kind.appearAudioClip = appear;
            kind.collectAudioClip = collect;
            cloud->floatingCloudCases.push_back(kind);
        }
        return *static_cast<CurrencyCloud*>(cloudObject->AttachComponent(std::move(cloud)));
    }

    std::shared_ptr<engine::AudioClip> appear;
    std::shared_ptr<engine::AudioClip> collect;
    // Pitches in the order played, so an index is also the number of the chime.
    std::vector<float> appearPitches;
    std::vector<float> collectPitches;
    engine::Subscription played;
    engine::UiRect* source = nullptr;
    engine::UiRect* target = nullptr;
    engine::SceneObject* cloudObject = nullptr;
};

TEST_F(CurrencyCloudTest, TwentyIconsChimeTwentyTimesRisingAndTheActionRunsOnceAtTheFirstLanding)
{
    MakeCloud({"Gems"});
    int actions = 0;
    double firstLanding = -1.0;
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 20, "", [&] {
        ++actions;
        // Overwritten on each run, so it is the first landing only because the action is expected
        // to run exactly once.
        firstLanding = engine::Time::UnscaledTime();
    });
    // No frame has run yet: the burst sound has to come from within SpawnCurrency itself.
    EXPECT_EQ(appearPitches.size(), 1u);
    RunSeconds(0.5);
    EXPECT_EQ(actions, 0); // still drifting
    RunSeconds(1.5);
    EXPECT_EQ(actions, 1);
    // The drift lasts 0.6 to 0.8 s, then 0.1 s of rest and 0.5 s of flight.
    EXPECT_GE(firstLanding, 1.2 - 0.02);
    // The shortest drift gives 0.6 + 0.1 + 0.5 = 1.2 s and the longest 1.4 s; the margins leave
    // room for whole frames.
    EXPECT_LE(firstLanding, 1.4 + 0.05);
    ASSERT_EQ(collectPitches.size(), 20u);
    for (std::size_t i = 0; i < collectPitches.size(); ++i)
    {
        // The pitch climbs by 0.01 per landing, from 0.9 for the first icon to 1.09 for the
        // twentieth.
        EXPECT_NEAR(collectPitches[i], 0.9f + 0.01f * static_cast<float>(i), 1e-4f);
    }
    // Every icon landed at the target's origin and went out; the target has bounced back.
    for (const engine::Transform* child : target->GetTransform().GetChildren())
    {
        EXPECT_FALSE(child->GetSceneObject().IsActiveSelf());
    }
    EXPECT_NEAR(target->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

// The action hangs on an icon landing, so with a count of zero it is never called; a caller cannot
// rely on it to grant something in that case.
TEST_F(CurrencyCloudTest, NoIconsPlaysOnlyTheBurstAndNeverRunsTheAction)
{
    MakeCloud({"Gems"});
    int actions = 0;
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 0, "", [&] { ++actions; });
    RunSeconds(2.0);
    EXPECT_EQ(appearPitches.size(), 1u);
    EXPECT_TRUE(collectPitches.empty());
    EXPECT_EQ(actions, 0);
}

TEST_F(CurrencyCloudTest, TheFloatingTextShowsOnlyWhenGiven)
{
    CurrencyCloud& cloud = MakeCloud({"Gems"});
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 3, "", nullptr);
    RunFrames(2);
    EXPECT_FALSE(cloud.floatingText->GetSceneObject().IsActiveSelf());
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 3, "+15", nullptr);
    RunFrames(2);
    EXPECT_TRUE(cloud.floatingText->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(cloud.floatingText->GetText(), "+15");
    RunSeconds(1.0);
    EXPECT_FALSE(cloud.floatingText->GetSceneObject().IsActiveSelf());
}

TEST_F(CurrencyCloudTest, ItPlaysWhileTheGameIsPaused)
{
    MakeCloud({"Gems"});
    int actions = 0;
    // With game time stopped, the icons can land only if the cloud runs on unscaled time. The
    // scale is global, hence the reset to 1 below.
    engine::Time::SetTimeScale(0.0f);
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 5, "", [&] { ++actions; });
    RunSeconds(2.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(collectPitches.size(), 5u);
}

TEST_F(CurrencyCloudTest, ANewBurstOfTheKindTakesTheOldIconsBackWithTheirAction)
{
    MakeCloud({"Gems"});
    int first = 0;
    int second = 0;
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 10, "", [&] { ++first; });
    // Half a second is short of the earliest landing at 1.2 s, so all ten icons of the first burst
    // are still out when the second one starts.
    RunSeconds(0.5);
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 10, "", [&] { ++second; });
    RunSeconds(2.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Ten chimes and not twenty: the icons taken back never land.
    EXPECT_EQ(collectPitches.size(), 10u);
}

// Play starting settles a reward still in flight: nothing of it flies over the new level.
TEST_F(CurrencyCloudTest, SettlingTakesTheIconsBackAndRunsAnActionNotYetRun)
{
    CurrencyCloud& cloud = MakeCloud({"Gems"});
    int landed = 0;
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 10, "", [&] { ++landed; });
    RunSeconds(0.3); // still drifting
    ASSERT_EQ(landed, 0);
    CurrencyCloud::Settle();
    // Checked with no frame in between: Settle runs the pending action before it returns.
    EXPECT_EQ(landed, 1);
    gamekit::Pool* icons = cloud.floatingCloudCases[0].Pool();
    EXPECT_EQ(icons->GetFreeCount(), icons->GetSize()) << "icons still shown";
    RunSeconds(2.5);
    // The wait goes well past the latest landing at 1.4 s, so an icon left in flight would have
    // shown up as a second run or a chime.
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(collectPitches.empty()) << "a taken-back icon still landed";

    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 10, "", [&] { ++landed; });
    RunSeconds(2.5); // landed on its own
    // The action of this burst already ran at its landing, so settling now must not run it again:
    // one run from each burst makes two.
    CurrencyCloud::Settle();
    EXPECT_EQ(landed, 2);
}

TEST_F(CurrencyCloudTest, UnknownAndDuplicateKindsAreLogged)
{
    // Capturing starts before MakeCloud, since the duplicate kind may be reported as soon as the
    // cloud registers its cases.
    base::LogCapture log;
    MakeCloud({"Gems", "Gems"});
    int actions = 0;
    CurrencyCloud::SpawnCurrency("Money", *source, *target, 5, "", [&] { ++actions; });
    RunSeconds(2.0);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(appearPitches.empty());
    bool duplicate = false;
    bool unknown = false;
    for (const std::string& line : log.Lines())
    {
        duplicate = duplicate || line.find("Cloud Gems already registered!") != std::string::npos;
        // The message gives the hash of the kind and not its name, so the expected number is
        // computed here; all three pieces must be in the same line.
        unknown = unknown || (line.find("Cloud with hash ") != std::string::npos &&
                              line.find(std::to_string(CurrencyCloud::StringToHash("Money"))) != std::string::npos &&
                              line.find("isn't registered!") != std::string::npos);
    }
    EXPECT_TRUE(duplicate);
    EXPECT_TRUE(unknown);
}

} // namespace
} // namespace game
