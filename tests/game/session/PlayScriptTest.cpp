/*
 * Feeds JSON-lines scripts to the parser and plays them against a recorder in place of real input.
 * Play takes the current time and runs each step that has become due and has not run yet, so the
 * tests call it with rising times and compare the recorded calls. Text input is the exception: it
 * goes to a field in the scene, which is why that test builds a world.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/session/PlayScript.h"

namespace game
{
namespace
{
// Writes down what the script asked for.
struct RecordingInput : PlayInput
{
    std::vector<std::string> calls;
    // What Tap and Press answer; false plays the part of a path that is not on screen.
    bool known = true;
    void HoldJoystick(const glm::vec2& input) override
    {
        // Four characters of the six-decimal text are enough to compare: 1.000000 becomes "1.00".
        calls.push_back("joystick " + std::to_string(input.x).substr(0, 4) + " " + std::to_string(input.y).substr(0, 4));
    }
    void ReleaseJoystick() override { calls.push_back("release"); }
    bool Tap(const std::string& path) override
    {
        calls.push_back("tap " + path);
        return known;
    }
    bool Press(const std::string& path) override
    {
        calls.push_back("press " + path);
        return known;
    }
    void Unpress() override { calls.push_back("unpress"); }
};

TEST(PlayScript, RunsStepsInTimeOrderOnTheFrameThatReachesThem)
{
    PlayScript script;
    // The input is untidy on purpose: steps out of time order, a blank line, a Windows line ending
    // and no newline after the last step. Five steps must still come out.
    const base::Result<> parsed = script.Parse("{\"t\": 1.0, \"joystick\": [0.0, 3.0]}\n"
                                               "\n"
                                               "{\"t\": 0.5, \"tap\": \"Canvas/MainMenu/Upgrade\"}\r\n"
                                               "{\"t\": 2.0, \"release\": true}\n"
                                               "{\"t\": 2.0, \"press\": \"Canvas/Finish\"}\n"
                                               "{\"t\": 3.0, \"unpress\": true}",
                                               "run.jsonl");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(script.Steps().size(), 5u);
    EXPECT_DOUBLE_EQ(script.Duration(), 3.0);

    RecordingInput input;
    script.Play(0.4, input);
    EXPECT_TRUE(input.calls.empty());
    script.Play(1.0, input);
    // The step at exactly 1.0 is already due. The tap at 0.5 comes first although it is written
    // later, and the joystick's 3.0 arrives limited to 1.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"tap Canvas/MainMenu/Upgrade", "joystick 0.00 1.00"}));
    input.calls.clear();
    script.Play(2.5, input);
    // Both steps are set for 2.0, and steps of equal time keep their order in the script.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"release", "press Canvas/Finish"}));
    EXPECT_FALSE(script.IsFinished());
    // A late frame still runs what it skipped past: the step at 3.0 plays at 100.
    script.Play(100.0, input);
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(input.calls.back(), "unpress");
}

TEST(PlayScript, RefusesMalformedStepsNamingTheLine)
{
    struct Case
    {
        std::string text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{\"t\": 1, \"tap\": \"A\"}\n{\"t\": 2", "s.jsonl:2: not valid JSON"},
        {"{\"joystick\": [1, 0]}", "s.jsonl:1: \"t\""},
        {"{\"t\": -1, \"release\": true}", "\"t\" must lie"},
        {"{\"t\": 1}", "exactly one"},
        {"{\"t\": 1, \"release\": true, \"unpress\": true}", "exactly one"},
        {"{\"t\": 1, \"joystick\": [1]}", "\"joystick\" must be [x, y]"},
        {"{\"t\": 1, \"release\": false}", "\"release\" must be true"},
        {"{\"t\": 1, \"tap\": \"\"}", "\"tap\" must name"},
        {"{\"t\": 1, \"dialog\": \"../../etc/passwd\"}", "below the data folder"},
        {"{\"t\": 1, \"dialog\": \"/etc/passwd\"}", "below the data folder"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"t\": 1, \"input\": \"Canvas/Field\"}", "\"input\" needs \"text\""},
        {"{\"t\": 1, \"input\": \"Canvas/Field\", \"text\": 5}", "\"input\" needs \"text\""},
        {"{\"t\": 1, \"tap\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "s.jsonl:1: nested deeper than 64 levels"},
    };
    for (const Case& c : cases)
    {
        PlayScript script;
        const base::Result<> refused = script.Parse(c.text, "s.jsonl");
        // The cut keeps the deeply nested case, over 200,000 characters long, from flooding the
        // failure message.
        EXPECT_FALSE(refused.Ok()) << c.text.substr(0, 60);
        EXPECT_NE(refused.error.find(c.fragment), std::string::npos) << refused.error;
        // A refusal leaves no steps behind, not even the valid first line of the first case.
        EXPECT_TRUE(script.Steps().empty());
    }
}

TEST(PlayScript, AMissingTargetIsReportedAndTheScriptGoesOn)
{
    PlayScript script;
    ASSERT_TRUE(script.Parse("{\"t\": 0, \"tap\": \"Nowhere\"}\n{\"t\": 0, \"release\": true}", "s").Ok());
    RecordingInput input;
    input.known = false;
    script.Play(0.0, input);
    // The failed tap is tried once, and the release due at the same time still follows.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"tap Nowhere", "release"}));
}

TEST(PlayScript, AnInputStepFillsTheTextFieldAndAMissingFieldIsReported)
{
    engine::World world;
    engine::SceneObject* field = engine::SceneObject::Create("Field");
    field->AddComponent<engine::UiRect>();
    auto* input = field->AddComponent<engine::InputField>();
    PlayScript script;
    const base::Result<> parsed = script.Parse("{\"t\": 0, \"input\": \"Field\", \"text\": \"Lin\"}\n"
                                               "{\"t\": 0, \"input\": \"Nowhere\", \"text\": \"x\"}\n"
                                               "{\"t\": 0, \"release\": true}",
                                               "s");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    RecordingInput recording;
    script.Play(0.0, recording);
    EXPECT_EQ(input->GetText(), "Lin");
    // Neither input step shows up here, as they bypass the recorder; the release proves that the
    // missing field did not stop the script.
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"release"}));
}
} // namespace
} // namespace game
