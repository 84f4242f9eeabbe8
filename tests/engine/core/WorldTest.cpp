/*
 * Drives a World through whole frames and checks the order of component calls, object lifetime,
 * lookup, fixed stepping and the handling of systems. In the lifecycle cases, components append
 * entries such as "a:update" to a shared Journal; some cases then trim the setup entries, and
 * TEST_P compares the rest with the expected list. The other tests read counters, references or
 * the captured log. Where a journal and a world are both local, the journal is declared first,
 * because components still write to it while the world is torn down.
 */
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "RecordingComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::test
{
namespace
{
using Journal = std::vector<std::string>;
constexpr double FRAME = 1.0 / 60.0;

struct LifecycleCase
{
    const char* name;
    std::function<void(World&, Journal&)> run;
    Journal expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LifecycleCase.
void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

class WorldLifecycle : public ::testing::TestWithParam<LifecycleCase>
{
};

TEST_P(WorldLifecycle, CallsHappenInOrder)
{
    Journal journal; // outlives the world, which still reports to it while tearing down
    World world;
    GetParam().run(world, journal);
    // Compared while the world still exists, so whatever its teardown adds to the journal comes
    // too late to count.
    EXPECT_EQ(journal, GetParam().expected);
}

const LifecycleCase CASES[] = {
    {"CreatedEnabledStartedDestroyedInOneFrame",
     [](World& world, Journal& journal) {
         SceneObject* object = world.CreateObject("a");
         auto* c = object->AddComponent<RecordingComponent>(journal, "a");
         // Destroy comes from the component's own update, yet "a:late" still follows before
         // "a:disable" and "a:destroy": removal waits for the end of the frame. The second Tick
         // must add nothing.
         c->onUpdate = [](RecordingComponent& self) { SceneObject::Destroy(&self.GetSceneObject()); };
         world.Tick(FRAME);
         world.Tick(FRAME);
     },
     {"a:create", "a:enable", "a:start", "a:update", "a:late", "a:disable", "a:destroy"}},
    {"DestroyDuringIterationStillRunsTheRestOfTheFrame",
     [](World& world, Journal& journal) {
         auto* first = world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
         world.CreateObject("b")->AddComponent<RecordingComponent>(journal, "b");
         // a updates before b, so b is already marked when its turn comes. It must still get its
         // update and late, and its teardown follows the late calls.
         first->onUpdate = [](RecordingComponent&) { SceneObject::Destroy(SceneObject::Find("b")); };
         world.Tick(FRAME);
         // Drops create and enable of a and b, written before the first frame.
         journal.erase(journal.begin(), journal.begin() + 4);
     },
     {"a:start", "b:start", "a:update", "b:update", "a:late", "b:late", "b:disable", "b:destroy"}},
    {"ObjectMadeDuringAFrameStartsOnTheNext",
     [](World& world, Journal& journal) {
         auto* maker = world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
         // The hook runs after "a:update" is written, which is why "b:create" follows it. Create
         // and enable happen at once, in the middle of the frame, but b gets its start, update and
         // late in the second frame.
         maker->onUpdate = [&journal](RecordingComponent&) {
             if (!SceneObject::Find("b"))
                 SceneObject::Create("b")->AddComponent<RecordingComponent>(journal, "b");
         };
         world.Tick(FRAME);
         world.Tick(FRAME);
         journal.erase(journal.begin(), journal.begin() + 2);
     },
     {"a:start", "a:update", "b:create", "b:enable", "a:late", "b:start", "a:update", "b:update", "a:late",
      "b:late"}},
    {"InactiveObjectIsNotCreatedUntilActivated",
     [](World& world, Journal& journal) {
         SceneObject* object = world.CreateObject("a");
         // Must come before AddComponent: on an active object, create and enable would be written
         // at once, ahead of the "--" marker.
         object->SetActive(false);
         object->AddComponent<RecordingComponent>(journal, "a");
         world.Tick(FRAME);
         journal.push_back("--");
         object->SetActive(true);
         world.Tick(FRAME);
     },
     {"--", "a:create", "a:enable", "a:start", "a:update", "a:late"}},
    {"DisabledComponentSkipsFramesButIsCreated",
     [](World& world, Journal& journal) {
         auto* c = world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
         // Create and enable are already written, so this adds "a:disable". The next frame writes
         // nothing, and start comes in the first frame that finds the component enabled.
         c->SetEnabled(false);
         world.Tick(FRAME);
         c->SetEnabled(true);
         world.Tick(FRAME);
     },
     {"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:update", "a:late"}},
    {"DeactivatingAParentDisablesChildren",
     [](World& world, Journal& journal) {
         SceneObject* parent = world.CreateObject("p");
         world.CreateObject("c", parent)->AddComponent<RecordingComponent>(journal, "c");
         world.Tick(FRAME);
         // Switching the parent off writes "c:disable", and the Tick after it adds nothing.
         // Switching it on again writes "c:enable" at once, without a second create or start.
         parent->SetActive(false);
         world.Tick(FRAME);
         parent->SetActive(true);
     },
     {"c:create", "c:enable", "c:start", "c:update", "c:late", "c:disable", "c:enable"}},
    {"SwitchedOffAndOnDuringAFrameSkipsTheRestOfIt",
     [](World& world, Journal& journal) {
         auto* a = world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
         auto* b = world.CreateObject("b")->AddComponent<RecordingComponent>(journal, "b");
         // The flag lives in the lambda, hence mutable: std::exchange returns false on the first
         // call and true afterwards, so b is toggled in the first frame only.
         a->onUpdate = [b, done = false](RecordingComponent&) mutable {
             if (std::exchange(done, true))
                 return;
             // b is enabled again before its turn, yet it misses update and late of this frame.
             // The second frame runs it normally, without another start.
             b->SetEnabled(false);
             b->SetEnabled(true);
         };
         world.Tick(FRAME);
         world.Tick(FRAME);
         // Six entries go: create and enable of a, the same of b, then "a:start" and "b:start".
         journal.erase(journal.begin(), journal.begin() + 6);
     },
     {"a:update", "b:disable", "b:enable", "a:late", "a:update", "b:update", "a:late", "b:late"}},
    {"ObjectKeptAcrossScenesSurvivesALoad",
     [](World& world, Journal& journal) {
         world.RegisterScene("Next", [&journal](World& w) {
             w.CreateObject("n")->AddComponent<RecordingComponent>(journal, "n");
         });
         world.sceneLoaded.Subscribe([&journal](const std::string& name) { journal.push_back("loaded " + name); });
         SceneObject* kept = world.CreateObject("k");
         kept->SetKeepAcrossScenes(true);
         kept->AddComponent<RecordingComponent>(journal, "k");
         world.CreateObject("g")->AddComponent<RecordingComponent>(journal, "g");
         // Requests the load; g still gets start, update and late in the Tick below, so the switch
         // happens at the end of that frame.
         world.LoadScene("Next");
         world.Tick(FRAME);
         // Ten entries go: create and enable of k and g (4), then start, update and late of both
         // (6). What is left is the load itself: g is torn down before n is built, sceneLoaded
         // fires last, and k writes nothing.
         journal.erase(journal.begin(), journal.begin() + 10);
         ASSERT_NE(world.FindObject("k"), nullptr);
         EXPECT_EQ(world.FindObject("g"), nullptr);
     },
     {"g:disable", "g:destroy", "n:create", "n:enable", "loaded Next"}},
    {"ApplicationEventsReachRunningComponents",
     [](World& world, Journal& journal) {
         world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
         world.CreateObject("b")->AddComponent<RecordingComponent>(journal, "b")->SetEnabled(false);
         // Removes the setup entries, "b:disable" included. No Tick follows, so a gets the events
         // without having been started, while the disabled b gets none.
         journal.clear();
         world.SendApplicationFocus(false);
         world.SendApplicationPause(true);
         world.SendApplicationQuit();
     },
     {"a:blur", "a:pause", "a:quit"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorldLifecycle, ::testing::ValuesIn(CASES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(World, RefsReportDestructionAtTheEndOfTheFrame)
{
    World world;
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent);
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    // Marks the child too: its IsAlive turns false at once, while parentRef still converts to true
    // because the object stays until the Tick.
    SceneObject::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_FALSE(childRef.IsAlive());
    world.Tick(FRAME);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.GetObjectCount(), 0u);
}

TEST(World, ThrowingComponentDoesNotStopTheFrame)
{
    Journal journal; // outlives the world, which still reports to it while tearing down
    World world;
    auto* bad = world.CreateObject("a")->AddComponent<RecordingComponent>(journal, "a");
    bad->onUpdate = [](RecordingComponent&) { throw std::runtime_error("boom"); };
    world.CreateObject("b")->AddComponent<RecordingComponent>(journal, "b");
    base::LogCapture log;
    world.Tick(FRAME);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b:update"), journal.end());
}

TEST(World, FindsObjectsByPathAndKeepsSiblingOrder)
{
    World world;
    SceneObject* canvas = world.CreateObject("Canvas");
    SceneObject* menu = world.CreateObject("MainMenu", canvas);
    SceneObject* dialog = world.CreateObject("Dialog", canvas);
    world.CreateObject("StoreButton", menu);
    EXPECT_EQ(world.FindObject("Canvas/MainMenu/StoreButton")->GetPath(), "Canvas/MainMenu/StoreButton");
    EXPECT_EQ(world.FindObject("Canvas/Missing"), nullptr);
    // The order changes from MainMenu, Dialog to Dialog, MainMenu, so MainMenu becomes child 1 and
    // Dialog gets index 0.
    menu->GetTransform().SetAsLastSibling();
    EXPECT_EQ(&canvas->GetTransform().GetChild(1)->GetSceneObject(), menu);
    EXPECT_EQ(dialog->GetTransform().GetSiblingIndex(), 0);
}

TEST(World, FixedStepsFollowGameTimeWithBoundedCatchUp)
{
    struct Counter : Component
    {
        int steps = 0;
        void OnFixedUpdate() override { ++steps; }
    };
    World world;
    auto* counter = world.CreateObject("a")->AddComponent<Counter>();
    world.Tick(FRAME); // starts the component: steps begin with the next frame
    counter->steps = 0;
    // Sixty frames make 1 s, and 1 / 0.02 is 50. Time carried over from the starting frame would
    // not change that: 1.0167 / 0.02 is 50.8, still 50 whole steps.
    for (int i = 0; i < 60; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(counter->steps, 50); // one second of 0.02 s steps
    counter->steps = 0;
    world.Tick(5.0); // clamped to 0.25 s of steps, at most MAX_FIXED_STEPS
    EXPECT_EQ(counter->steps, World::MAX_FIXED_STEPS);
}

} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
TEST(World, ASystemMayAddAnotherDuringAFrame)
{
    struct Late : WorldSystem
    {
        int frames = 0;
        void OnFrameEnd() override { ++frames; }
    };
    struct Installer : WorldSystem
    {
        World* world = nullptr;
        void OnFrameBegin() override
        {
            if (!world->GetSystem<Late>())
                world->AddSystem(std::make_unique<Late>());
        }
    };
    World world;
    // OnFrameBegin dereferences the pointer, so it is set before the first Tick.
    world.AddSystem(std::make_unique<Installer>())->world = &world;
    for (int i = 0; i < 40; ++i) // enough additions to move the system list in memory, had it grown
        world.Tick(FRAME);
    ASSERT_NE(world.GetSystem<Late>(), nullptr);
    // 40 and not 39: Late is added at the beginning of the first frame and already gets that
    // frame's end call.
    EXPECT_EQ(world.GetSystem<Late>()->frames, 40);
}
} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
// Overrides declared protected, as components usually do: the world must still call them.
class Hidden : public Component
{
public:
    int updates = 0;
    int lates = 0;

protected:
    // A call through a Hidden pointer from outside would not compile; a virtual call through the
    // base is checked against the base's access and still lands here.
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lates; }
};

TEST(World, CallsOverriddenStepsWhateverTheirAccess)
{
    std::vector<std::string> journal;
    World world;
    auto* hidden = world.CreateObject("h")->AddComponent<Hidden>();
    auto* recording = world.CreateObject("r")->AddComponent<RecordingComponent>(journal, "r");
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_EQ(hidden->updates, 2);
    EXPECT_EQ(hidden->lates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:late"), 2);
    (void)recording;
}
} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
// Hides the object it names when it starts, as a badge hides its picture on its first frame.
class HidesOnStart : public Component
{
public:
    // Dereferenced in OnStart, so it must be set before the first Tick.
    SceneObject* target = nullptr;

protected:
    void OnStart() override { target->SetActive(false); }
};

TEST(World, AComponentHiddenByAnotherStartingInTheSameFrameNeverStarts)
{
    std::vector<std::string> journal;
    World world;
    SceneObject* badge = world.CreateObject("badge");
    auto* hider = badge->AddComponent<HidesOnStart>(); // starts before the picture's component
    SceneObject* picture = world.CreateObject("picture", badge);
    picture->AddComponent<RecordingComponent>(journal, "picture");
    hider->target = picture;
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_FALSE(picture->IsActiveInHierarchy());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "picture:start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "picture:update"), 0);
    // The start was held back, not lost: the next frame gives exactly one start and one update.
    picture->SetActive(true);
    world.Tick(FRAME);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "picture:start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "picture:update"), 1);
}
TEST(World, ARemovedSystemGetsNoMoreCallbacksAndGoesOnceNoCallbackRuns)
{
    // Calls of the system, and whether it still exists, as seen from outside.
    struct Probe
    {
        int begins = 0;
        int ends = 0;
        bool destroyed = false;
    };
    struct Recorder : WorldSystem
    {
        Probe* probe = nullptr;
        World* world = nullptr;
        bool removeSelfAtBegin = false;
        ~Recorder() override { probe->destroyed = true; }
        void OnFrameBegin() override
        {
            ++probe->begins;
            if (removeSelfAtBegin)
                world->RemoveSystem(this); // still running: it must live until the callback returns
        }
        void OnFrameEnd() override { ++probe->ends; }
    };
    struct Other : WorldSystem
    {
        int ends = 0;
        void OnFrameEnd() override { ++ends; }
    };
    // Between frames RemoveSystem destroys the system at once; from inside a callback, destruction
    // waits until the callback has returned. Both ways must end in the same state, checked after
    // the branch.
    const struct
    {
        const char* name;
        bool fromInside;
    } cases[] = {{"removed between frames", false}, {"removed by itself inside a frame", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        World world;
        Probe probe;
        Recorder* recorder = world.AddSystem(std::make_unique<Recorder>());
        recorder->probe = &probe;
        recorder->world = &world;
        Other* other = world.AddSystem(std::make_unique<Other>());
        world.Tick(FRAME);
        ASSERT_EQ(probe.ends, 1);
        if (c.fromInside)
        {
            recorder->removeSelfAtBegin = true;
            world.Tick(FRAME);
            // The first frame gave one begin and one end. Here the second begin removes the
            // system, so the end call of this same frame must not reach it and ends stays at 1.
            EXPECT_EQ(probe.begins, 2);
        }
        else
        {
            world.RemoveSystem(recorder);
            EXPECT_TRUE(probe.destroyed); // nothing was running: it goes at once
        }
        EXPECT_TRUE(probe.destroyed);
        EXPECT_EQ(probe.ends, 1);
        EXPECT_EQ(world.GetSystem<Recorder>(), nullptr);
        EXPECT_EQ(world.SystemCount(), 1u);
        // 1 in the first case and 2 in the second, which has run one more frame, so the check
        // below is relative.
        const int otherEnds = other->ends;
        world.Tick(FRAME);
        EXPECT_EQ(other->ends, otherEnds + 1); // the others keep running
        world.RemoveSystem(recorder); // no longer held: ignored
        EXPECT_EQ(world.SystemCount(), 1u);
    }
}
} // namespace
} // namespace engine::test
