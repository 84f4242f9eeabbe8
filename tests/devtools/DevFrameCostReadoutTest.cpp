/*
 * Checks a rolling window of frame costs, first by itself and then through the label that shows it
 * in the list panel. The session tests go through Start, press ListView/Open, advance game time
 * with RunFor, and then look at the label's text, the world's system count or the event log. The
 * panels are reached through one static instance, so each run shuts them down while its session is
 * still alive.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/DevFrameCost.h"
#include "devtools/DevFrameCostReadout.h"
#include "devtools/DevPanels.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/session/GameEventLog.h"
#include "game/session/GameSession.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{
using KorvelDevTools::DevFrameCost;
using KorvelDevTools::DevFrameCostReadout;
using KorvelDevTools::DevPanels;

constexpr const char* READOUT = "DialogCanvas/ListTestPanel/FrameCost";

// A missing object or label yields a marker text instead of a null access, so a failed search
// prints what was wrong.
std::string ReadoutText()
{
    engine::SceneObject* object = engine::SceneObject::Find(READOUT);
    const engine::Label* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
    return label != nullptr ? label->GetText() : "<no readout>";
}

class DevFrameCostReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = testing::TestFolder::Fresh("dev-frame-cost"); }
    void TearDown() override { testing::TestFolder::Remove(folder); }

    std::unique_ptr<GameSession> Start(const std::string& name)
    {
        auto session = std::make_unique<GameSession>(
            GameSession::Options{.saveDir = folder + "/" + name, .keepEvents = true, .sdkPlatform = "KVDesktopSimulation"});
        const base::Result<> started = session->Start();
        // EXPECT, because gtest's ASSERT macros only work in functions returning void, and this
        // one returns the session.
        EXPECT_TRUE(started.Ok()) << started.error;
        session->RunFor(1.0);
        DevPanels::Install();
        return session;
    }

    std::string folder;
};

TEST(DevFrameCost, KeepsTheMeanAndMaximumOfTheLastFrames)
{
    DevFrameCost cost;
    EXPECT_EQ(cost.Count(), 0u);
    EXPECT_EQ(cost.MeanMs(), 0.0);
    EXPECT_EQ(cost.MaxMs(), 0.0);
    // A slow frame, then enough quick ones to push it out of the window.
    cost.Record(9.0);
    // Starts at 1 because the slow frame already takes one place, so the window ends exactly full
    // with 9.0 as its oldest entry. With 120 frames the mean is (9 + 119) / 120, about 1.067.
    for (std::size_t i = 1; i < DevFrameCost::FRAMES; ++i)
        cost.Record(1.0);
    EXPECT_EQ(cost.Count(), DevFrameCost::FRAMES);
    EXPECT_DOUBLE_EQ(cost.MaxMs(), 9.0);
    EXPECT_DOUBLE_EQ(cost.MeanMs(), (9.0 + (DevFrameCost::FRAMES - 1)) / DevFrameCost::FRAMES);
    // One record past the full window drops the 9.0. The maximum must fall to 3.0, which a maximum
    // that is only ever raised would fail.
    cost.Record(3.0);
    EXPECT_EQ(cost.Count(), DevFrameCost::FRAMES);
    EXPECT_DOUBLE_EQ(cost.MaxMs(), 3.0);
    EXPECT_DOUBLE_EQ(cost.MeanMs(), (3.0 + (DevFrameCost::FRAMES - 1)) / DevFrameCost::FRAMES);
}

TEST_F(DevFrameCostReadoutTest, TheReadoutKeepsUpdatingWhileTheListIsOpen)
{
    auto session = Start("updating");
    DevPanels::Instance().Press("ListView", "Open");
    session->RunFor(0.5);
    const std::string early = ReadoutText();
    ASSERT_NE(DevPanels::Instance().FrameCostReadout(), nullptr);
    // Read again after the next RunFor, so the list has to stay open until then: closing it takes
    // the readout away.
    const DevFrameCost* cost = DevPanels::Instance().FrameCostReadout()->Cost();
    ASSERT_NE(cost, nullptr);
    EXPECT_GT(cost->Count(), 0u);
    EXPECT_LT(cost->Count(), DevFrameCost::FRAMES);
    EXPECT_NE(early.find("Frame cost, last "), std::string::npos) << early;
    session->RunFor(2.5);
    // The window is full by now: the label says so, and it changed since.
    EXPECT_EQ(cost->Count(), DevFrameCost::FRAMES);
    const std::string later = ReadoutText();
    EXPECT_NE(later.find("last 120 frames"), std::string::npos) << later;
    EXPECT_NE(later, early);
    DevPanels::Shutdown();
}

TEST_F(DevFrameCostReadoutTest, ItsMeasuringLeavesTheWorldWithTheListOrWithTheService)
{
    const struct
    {
        const char* name;
        bool shutDown; // else the list's close button
    } cases[] = {{"the list closed", false}, {"the panels shut down with the list open", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto session = Start(std::string("lifetime-") + (c.shutDown ? "shutdown" : "close"));
        // Counted after Start has installed the panels, so the one extra system expected below
        // comes from opening the list.
        const std::size_t systems = session->GetWorld().SystemCount();
        DevPanels::Instance().Press("ListView", "Open");
        session->RunFor(1.0);
        ASSERT_EQ(session->GetWorld().SystemCount(), systems + 1);
        if (c.shutDown)
        {
            DevPanels::Shutdown();
            EXPECT_EQ(session->GetWorld().SystemCount(), systems); // at once, not a frame later
            // The system must be gone straight after Shutdown, but the label is only looked up
            // once some frames have run.
            session->RunFor(0.1);
            EXPECT_EQ(engine::SceneObject::Find(READOUT), nullptr);
        }
        else
        {
            ASSERT_TRUE(session->GetInput().Tap("DialogCanvas/ListTestPanel/CloseBtn"));
            session->RunFor(1.0);
            EXPECT_EQ(engine::SceneObject::Find("DialogCanvas/ListTestPanel"), nullptr);
            EXPECT_EQ(session->GetWorld().SystemCount(), systems);
            EXPECT_EQ(DevPanels::Instance().FrameCostReadout(), nullptr);
            DevPanels::Shutdown();
        }
        // Covers both ways out: in the close case Shutdown ran with the list already gone, and the
        // count must still match.
        session->RunFor(0.1);
        EXPECT_EQ(session->GetWorld().SystemCount(), systems);
    }
}

// The readout reads the wall clock; none of it may reach the event log of a headless run.
TEST_F(DevFrameCostReadoutTest, TwoRunsWithTheReadoutOpenLogTheSameEvents)
{
    std::vector<std::vector<GameEvents::Fields>> runs;
    for (const char* name : {"first", "second"})
    {
        auto session = Start(name);
        DevPanels::Instance().Press("ListView", "Open");
        session->RunFor(2.0);
        ASSERT_TRUE(session->GetInput().Tap("DialogCanvas/ListTestPanel/CloseBtn"));
        session->RunFor(1.0);
        DevPanels::Shutdown();
        runs.push_back(session->GetEventLog()->Entries());
    }
    // Two empty logs would compare equal and prove nothing.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
} // namespace game
