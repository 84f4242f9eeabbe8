/*
 * Tests small value types of the engine: events, random numbers, noise, gradients and curves. They
 * need no world or files; the shared state touched is the global random generator, which its test
 * resets through shutdown. Numeric checks use exact results where the inputs allow it and bounds
 * over many samples elsewhere.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Gradient.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/Random.h"

namespace engine::test
{
namespace
{
TEST(Event, AllSubscribersRunEvenWhenOneThrowsOrUnsubscribes)
{
    Event<int> event;
    std::vector<int> seen;
    // Declared before subscribing because the callback captures it by reference to remove itself;
    // the id is assigned before the first invoke.
    Event<int>::Id second = 0;
    event.Subscribe([&](int v) { seen.push_back(v); });
    second = event.Subscribe([&](int) {
        // The callback leaves the list while the list is being run, then throws. The third
        // subscriber must still get the first value, giving 1 and 10. The second invoke no longer
        // reaches this one, hence a single log line.
        event.Unsubscribe(second);
        throw std::runtime_error("subscriber failed");
    });
    event.Subscribe([&](int v) { seen.push_back(v * 10); });
    base::LogCapture log;
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 20}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(event.SubscriberCount(), 2u);
    {
        // Leaving the scope unsubscribes, which takes the count from 3 back to 2.
        Subscription scoped(event, [&](int v) { seen.push_back(-v); });
        EXPECT_EQ(event.SubscriberCount(), 3u);
    }
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(Event, ASubscriptionMayOutliveItsEvent)
{
    Subscription outliving;
    {
        auto event = std::make_unique<Event<>>();
        outliving = Subscription(*event, [] {});
        EXPECT_EQ(event->SubscriberCount(), 1u);
    }
    outliving.Reset(); // the event is gone: nothing to do, nothing touched
}

TEST(Random, SeedsReplayAndRangesHold)
{
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.NextUInt(), b.NextUInt());
    for (int i = 0; i < 10000; ++i)
    {
        const int n = a.Range(3, 7);
        ASSERT_GE(n, 3);
        // The integer range leaves out its upper bound and yields 3 to 6, while the float check
        // accepts both ends.
        ASSERT_LT(n, 7);
        const float f = a.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(a.InsideUnitCircle()), 1.0f + 1e-6f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Random, ShutdownReturnsTheEnginesGeneratorToItsFirstSeed)
{
    Random::Global().SetSeed(99);
    Random::Global().NextUInt();
    Random::Shutdown();
    // The generator's first seed is 1, so a new one with that seed must give the same sequence.
    Random fresh(1);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Random::Global().NextUInt(), fresh.NextUInt());
}

TEST(PerlinNoise, StaysInAboutZeroToOneAndIsSmooth)
{
    // The extremes start at the opposite ends, so the first sample replaces them unless it lies at
    // or beyond them.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        const float x = static_cast<float>(i) * 0.137f;
        const float y = static_cast<float>(i % 97) * 0.291f;
        const float v = PerlinNoise::Sample(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_NEAR(v, PerlinNoise::Sample(x + 1e-3f, y), 0.01f);
    }
    EXPECT_GE(lo, -0.05f);
    EXPECT_LE(hi, 1.05f);
    // Without these two checks a constant 0.5 would pass the bounds above.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // Gradient noise is zero at whole-number coordinates, which maps to the middle of the range.
    EXPECT_FLOAT_EQ(PerlinNoise::Sample(3.0f, 4.0f), 0.5f);
}

TEST(GradientAndCurve, EvaluateBetweenAndBeyondKeys)
{
    // Colour and alpha have separate key lists. Halfway, red to blue gives (0.5, 0, 0.5) while
    // alpha falls to 0.5; outside the keys the nearest one holds.
    const Gradient gradient({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    EXPECT_EQ(gradient.Evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(-1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(2.0f), glm::vec4(0, 0, 1, 0));

    // The line runs from value 0 at time 0 to 4 at time 2, so time 1 gives 2, and time 5 keeps the
    // last value.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(5.0f), 4.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // An eased curve starts slowly, so early on it lies below the straight line; the midpoint
    // alone could not tell them apart.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
}

} // namespace
} // namespace engine::test
