/*
 * Checks how an InputField gains and loses the keyboard, edits its text and filters what is typed.
 * FieldScene builds the field with its two labels and a second box to tap. Each test focuses the
 * field, by a tap or by Focus, and sends text and keys either to the UiSystem directly or through
 * the static Input layer. The system passes them to the focused field, which updates its text, its
 * label and its events.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

namespace engine::test
{
namespace
{
// A scene with one ready field. The pointers refer to components owned by the scene's objects, so
// they are good only while the scene lives.
struct FieldScene : UiScene
{
    FieldScene()
    {
        UiImage* box = Box("NameInput", nullptr, {0, 200}, {600, 100});
        field = box->GetSceneObject().AddComponent<InputField>();
        text = Element("Text", &box->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                   ->GetSceneObject()
                   .AddComponent<Label>();
        hint = Element("Placeholder", &box->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                   ->GetSceneObject()
                   .AddComponent<Label>();
        hint->SetText("请输入姓名");
        field->SetTextLabel(text);
        field->SetPlaceholder(hint);
        // Lies 600 units below the field, and both are 100 high, so a tap on one cannot land on
        // the other.
        Box("Elsewhere", nullptr, {0, -400}, {600, 100});
    }

    InputField* field;
    Label* text;
    Label* hint;
};

TEST(InputField, TapFocusesTypingGoesInAndEnterEndsTheEdit)
{
    FieldScene scene;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    Subscription changed(scene.field->onValueChanged, [&](const std::string& t) { changes.push_back(t); });
    Subscription ended(scene.field->onEndEdit, [&](const std::string& t) { ends.push_back(t); });
    EXPECT_TRUE(scene.hint->IsEnabled());

    // Without focus the text is dropped, not kept for later: the first recorded change below is
    // "张三".
    scene.system->TextInput("ignored"); // nobody has the keyboard yet
    ASSERT_TRUE(scene.system->Tap("Canvas/NameInput"));
    EXPECT_TRUE(scene.field->IsFocused());
    scene.system->TextInput("张三");
    EXPECT_EQ(scene.field->GetText(), "张三");
    EXPECT_FALSE(scene.hint->IsEnabled());
    // Moves the caret back over one whole character, three bytes in UTF-8, to between 张 and 三. The
    // next text goes in there.
    scene.system->KeyDown(UiSystem::Key::Left);
    scene.system->TextInput("小");
    EXPECT_EQ(scene.field->GetText(), "张小三");
    // The caret stood after 小, where Backspace would have removed 小. From the end it removes 三.
    scene.system->KeyDown(UiSystem::Key::End);
    scene.system->KeyDown(UiSystem::Key::Backspace);
    EXPECT_EQ(scene.field->GetText(), "张小");
    EXPECT_EQ(scene.text->GetText(), "张小");
    scene.system->KeyDown(UiSystem::Key::Enter);
    EXPECT_FALSE(scene.field->IsFocused());
    // Three edits give three events. Moving the caret with Left and End reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"张三", "张小三", "张小"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"张小"}));
}

TEST(InputField, TapElsewhereEndsTheEditAndTheCursorShowsOnlyWhileFocused)
{
    FieldScene scene;
    scene.system->Tap("Canvas/NameInput");
    scene.Frame();
    // The caret is a character index in the label: 0 in front of an empty text, 2 after "ab", and
    // -1 when no caret is shown.
    EXPECT_EQ(scene.text->GetCaret(), 0);
    scene.system->TextInput("ab");
    EXPECT_EQ(scene.text->GetCaret(), 2);
    scene.system->Tap("Canvas/Elsewhere");
    EXPECT_EQ(scene.system->GetFocus(), nullptr);
    EXPECT_EQ(scene.text->GetCaret(), -1);
}

// One rule with its input and result. A limit of 0 means no limit. The kept and shown texts differ
// for passwords, where the label hides what the field holds.
struct RuleCase
{
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* kept;
    const char* shown;
};

class InputFieldRules : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(InputFieldRules, KeepOnlyWhatTheFieldAccepts)
{
    const RuleCase& c = GetParam();
    FieldScene scene;
    // The rules are set before typing because they act on text as it comes in.
    scene.field->contentType = c.type;
    scene.field->characterLimit = c.limit;
    scene.field->Focus();
    scene.system->TextInput(c.typed);
    EXPECT_EQ(scene.field->GetText(), c.kept);
    EXPECT_EQ(scene.text->GetText(), c.shown);
}

// In the first case the hyphen is refused as not alphanumeric and 99 because 18 characters are
// already there. Integer takes a minus only at the start, so "-12-3a4" loses the second minus and
// the a. Decimal refuses the second point. The limit of 3 keeps three Chinese characters, which
// are nine bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldRules,
    ::testing::Values(
        RuleCase{"IdentityNumber", InputField::ContentType::Alphanumeric, 18, "11010519491231002X-99",
                 "11010519491231002X", "11010519491231002X"},
        RuleCase{"Integer", InputField::ContentType::Integer, 0, "-12-3a4", "-1234", "-1234"},
        RuleCase{"Decimal", InputField::ContentType::Decimal, 0, "3.1.4", "3.14", "3.14"},
        RuleCase{"LimitCountsCharactersNotBytes", InputField::ContentType::Standard, 3, "视频播放", "视频播",
                 "视频播"},
        RuleCase{"ControlCharactersDropped", InputField::ContentType::Standard, 0, "a\tb\nc", "abc", "abc"},
        RuleCase{"Password", InputField::ContentType::Password, 0, "secret", "secret", "******"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(InputField, TypingComesFromTheInputLayerAndSwitchesItsTextInput)
{
    FieldScene scene;
    Input::Reset();
    scene.field->Focus();
    EXPECT_TRUE(Input::IsTextInputActive());
    Input::InjectText("视频");
    // Text and key arrive in the same frame, and the text is applied first: "视频" loses its last
    // character. In the other order Backspace would meet an empty field and both characters would
    // remain.
    Input::InjectKeyDown(Key::Backspace);
    scene.Frame();
    EXPECT_EQ(scene.field->GetText(), "视");
    // Clears the text and Backspace of the last frame, so that Enter is the one event handled
    // next.
    Input::BeginFrame();
    Input::InjectKeyDown(Key::Enter);
    scene.Frame();
    EXPECT_FALSE(scene.field->IsFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    // Leaves the shared input state empty for the tests that follow.
    Input::Reset();
}

TEST(InputField, NotInteractableFieldsTakeNoFocus)
{
    FieldScene scene;
    scene.field->interactable = false;
    scene.system->Tap("Canvas/NameInput");
    EXPECT_FALSE(scene.field->IsFocused());
    scene.field->interactable = true;
    scene.field->Focus();
    // The field is focused at this point. Deactivating its object must clear the system's focus
    // too, or typing would go on into a hidden field.
    scene.field->GetSceneObject().SetActive(false); // hiding the dialog ends the edit
    EXPECT_EQ(scene.system->GetFocus(), nullptr);
}

} // namespace
} // namespace engine::test
