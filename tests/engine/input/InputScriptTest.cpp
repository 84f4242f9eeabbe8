/*
 * Feeds JSON scripts of timed pointer, key and text steps to InputScript, plays them into the
 * static Input state frame by frame, and checks that malformed scripts are refused with an error
 * naming the fault.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine::test
{
namespace
{
TEST(InputScript, PlaysItsStepsIntoInputWhenTheirTimeComes)
{
    Input::Reset();
    InputScript script;
    const base::Result<> parsed = script.Parse(nlohmann::ordered_json::parse(R"([
        {"at": 0.5, "down": [360, 900]}, {"at": 0.6, "move": [380, 850]}, {"at": 1.0, "up": [380, 850]},
        {"at": 1.0, "key": "Escape"}, {"at": 1.1, "text": "hi"}, {"at": 0.6, "pointer": 1, "down": [10, 10]}])"));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // BeginFrame has to come first: it ends the previous frame's one-frame states, such as a key
    // press, before Play adds the steps now due.
    const auto frame = [&](double time) {
        Input::BeginFrame();
        script.Play(time);
    };
    frame(0.4);
    EXPECT_FALSE(Input::IsAnyPointerDown());
    frame(0.55);
    EXPECT_TRUE(Input::FindPointer(0));
    // Both steps at 0.6 fall due here, a move of pointer 0 and a press of pointer 1, hence two
    // events. The press is listed last, after later steps, so list order need not follow time.
    frame(0.7);
    ASSERT_EQ(Input::GetPointerEvents().size(), 2u);
    EXPECT_EQ(Input::FindPointer(0)->position, glm::vec2(380, 850));
    EXPECT_TRUE(Input::FindPointer(1));
    frame(1.0);
    EXPECT_FALSE(Input::FindPointer(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    frame(1.05);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape)); // a scripted press lasts one frame
    EXPECT_FALSE(script.IsFinished());
    frame(2.0);
    EXPECT_EQ(Input::GetTextInput(), "hi");
    EXPECT_TRUE(script.IsFinished());
    Input::Reset();
}

TEST(InputScript, MalformedStepsAreNamed)
{
    struct Case
    {
        const char* json;
        const char* fragment;
    };
    // Steps are counted from 0, so a fault in the second entry is reported as "step 1".
    const Case cases[] = {
        {R"({"at": 1})", "list"},
        {R"([{"down": [1, 2]}])", "step 0"},
        {R"([{"at": 1, "down": [1, 2]}, {"at": 2, "down": [1]}])", "step 1"},
        {R"([{"at": 1, "key": "Hyper"}])", "Hyper"},
        {R"([{"at": 1}])", "needs one of"},
        {R"([{"at": -1, "up": [0, 0]}])", "at"},
    };
    for (const Case& c : cases)
    {
        InputScript script;
        const base::Result<> refused = script.Parse(nlohmann::ordered_json::parse(c.json));
        EXPECT_FALSE(refused.Ok()) << c.json;
        EXPECT_NE(refused.error.find(c.fragment), std::string::npos) << refused.error;
        EXPECT_TRUE(script.IsFinished());
    }
    EXPECT_EQ(InputScript::KeyFromName("Num7"), Key::Num7);
    EXPECT_EQ(InputScript::KeyFromName("Back"), Key::Back);
}

} // namespace
} // namespace engine::test
