/*
 * Edits one line of text and mirrors it into a label. The characters are kept decoded, so the
 * caret counts characters and not bytes, and the UTF-8 text is encoded again after every edit.
 * Typed text, keys and focus changes alter this state and then call Show, which redraws the label,
 * caret and placeholder from it. Text being composed by an input method is held apart until it
 * arrives through InsertText. The caret must stay within 0 and the number of characters, as Show
 * inserts at that index.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiGraphic.h"

namespace engine
{
namespace
{
constexpr double BLINK_SECONDS = 0.5;

std::string Encode(const std::u32string& characters)
{
    std::string out;
    for (const char32_t c : characters)
        TextLayout::AppendUtf8(out, c);
    return out;
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
} // namespace

// Judges one character against the text as it stands before the insert, so callers must ask again
// for each character.
bool InputField::Accepts(const std::u32string& current, std::size_t at, char32_t c) const
{
    // Control characters, line breaks and tabs among them, are refused for every content type.
    if (c < 0x20 || c == 0x7F)
        return false;
    if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit))
        return false;
    switch (contentType)
    {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::Integer:
        // A minus is taken only at the front and only once. A lone minus passes, since it must be
        // typed before its digits.
        return IsDigit(c) || (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos);
    case ContentType::Decimal:
        return IsDigit(c) || (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos) ||
               (c == U'.' && current.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric:
        return IsDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

void InputField::Filter(std::string_view newText)
{
    characters.clear();
    // Each character is tested as if typed at the end, so an Integer field turns "12a-3" into
    // "123": the minus is refused because it is not at the front.
    for (const char32_t c : TextLayout::DecodeUtf8(newText))
        if (Accepts(characters, characters.size(), c))
            characters.push_back(c);
    text = Encode(characters);
    caret = characters.size();
}

void InputField::SetText(std::string_view newText)
{
    // Unlike typing, setting the text from code does not invoke onValueChanged.
    Filter(newText);
    Show();
}

void InputField::SetTextLabel(Label* label)
{
    textLabel = label;
    Show();
}

Label* InputField::GetTextLabel() const
{
    // Null when no label is set or the component is of another type; Show then updates only the
    // placeholder.
    return dynamic_cast<Label*>(textLabel.Get());
}

void InputField::SetPlaceholder(Component* graphic)
{
    placeholder = graphic;
    Show();
}

bool InputField::IsFocused() const
{
    const UiSystem* system = GetSceneObject().GetWorld().GetSystem<UiSystem>();
    return system && system->GetFocus() == this;
}

void InputField::Focus()
{
    // A disabled or non-interactable field ignores the request, and clicks go through here too.
    if (IsActiveAndEnabled() && IsInteractable())
        UiSystem::Of(GetSceneObject().GetWorld()).SetFocus(this);
}

void InputField::OnPointerClick(const UiPointerEvent& /*event*/)
{
    Focus();
}

void InputField::OnFocusChanged(bool focused)
{
    // An unfinished composition is dropped both on gaining and on losing focus, so it never
    // reaches the text.
    composition.clear();
    if (focused)
    {
        caret = characters.size();
        focusedAt = GetSceneObject().GetWorld().GetUnscaledTime();
    }
    Show();
    // Invoked after Show, so handlers find the label already without its caret.
    if (!focused)
        onEndEdit.Invoke(text);
}

void InputField::InsertText(std::string_view typed)
{
    composition.clear();
    bool changed = false;
    for (const char32_t c : TextLayout::DecodeUtf8(typed))
    {
        // Refused characters are skipped and the rest still go in: with a limit of 5 and "abc"
        // present, pasting "wxyz" adds only "wx".
        if (!Accepts(characters, caret, c))
            continue;
        characters.insert(caret, 1, c);
        ++caret;
        changed = true;
    }
    focusedAt = GetSceneObject().GetWorld().GetUnscaledTime(); // the cursor shows while typing
    if (changed)
    {
        text = Encode(characters);
        // Invoked before Show, so if a handler calls SetText the label ends up with the handler's
        // text.
        onValueChanged.Invoke(text);
    }
    Show();
}

void InputField::SetComposition(std::string_view composing)
{
    // Not filtered and not counted against the limit; those checks apply when the finished text
    // comes in through InsertText.
    composition = TextLayout::DecodeUtf8(composing);
    Show();
}

void InputField::OnKey(UiSystem::Key key)
{
    bool changed = false;
    switch (key)
    {
    case UiSystem::Key::Backspace:
        if (caret > 0)
        {
            // The caret steps back first and the character it then stands before is removed: "abc"
            // with the caret at 2 becomes "ac" with the caret at 1. Delete below leaves the caret
            // where it is.
            characters.erase(--caret, 1);
            changed = true;
        }
        break;
    case UiSystem::Key::Delete:
        if (caret < characters.size())
        {
            characters.erase(caret, 1);
            changed = true;
        }
        break;
    case UiSystem::Key::Left:
        caret = caret > 0 ? caret - 1 : 0;
        break;
    case UiSystem::Key::Right:
        caret = std::min(characters.size(), caret + 1);
        break;
    case UiSystem::Key::Home:
        caret = 0;
        break;
    case UiSystem::Key::End:
        caret = characters.size();
        break;
    case UiSystem::Key::Enter:
    // Both keys give up focus and keep the text as typed; Escape does not bring back an earlier
    // value.
    case UiSystem::Key::Escape:
        UiSystem::Of(GetSceneObject().GetWorld()).SetFocus(nullptr);
        return;
    }
    // Restarting the blink keeps the caret visible while it is moved, even when the text is
    // unchanged.
    focusedAt = GetSceneObject().GetWorld().GetUnscaledTime();
    if (changed)
    {
        text = Encode(characters);
        onValueChanged.Invoke(text);
    }
    Show();
}

void InputField::Show()
{
    const bool focused = IsFocused();
    // Composing counts as content, so the placeholder does not lie under the first characters
    // being composed.
    const bool empty = characters.empty() && composition.empty();
    if (auto* graphic = placeholder.Get())
        graphic->SetEnabled(empty);
    Label* label = GetTextLabel();
    if (!label)
        return;
    // One star per character keeps the caret index valid for the masked text as well.
    std::u32string shown =
        contentType == ContentType::Password ? std::u32string(characters.size(), U'*') : characters;
    shown.insert(caret, composition);
    label->SetText(Encode(shown));
    // The cursor blinks from the moment of the last key, so it is always seen right after typing.
    const double since = GetSceneObject().GetWorld().GetUnscaledTime() - focusedAt;
    // One blink lasts a second: 1.2 s after the last key the remainder is 0.2 and the caret shows,
    // at 0.7 s it is hidden.
    const bool blinkOn = std::fmod(since, BLINK_SECONDS * 2.0) < BLINK_SECONDS;
    // The caret stands after the composition: at index 2 with 3 characters being composed it is
    // drawn at 5. The index -1 stands for no caret.
    label->SetCaret(focused && blinkOn ? static_cast<int>(caret + composition.size()) : -1, caretColor);
}

void InputField::OnCreate()
{
    UiSelectable::OnCreate();
    SceneObject& owner = GetSceneObject();
    // An empty path leaves alone whatever was assigned from code.
    if (!textLabelPath.empty())
        textLabel = UiFields::FindBelow<Label>(owner, textLabelPath, "text label");
    if (!placeholderPath.empty())
        placeholder = UiFields::FindBelow<UiGraphic>(owner, placeholderPath, "placeholder");
    Show();
}

void InputField::OnDisable()
{
    UiSelectable::OnDisable();
    // A disabled field must not go on receiving keys, so it gives up the focus it holds.
    if (IsFocused())
        UiSystem::Of(GetSceneObject().GetWorld()).SetFocus(nullptr);
}

void InputField::OnLateUpdate()
{
    UiSelectable::OnLateUpdate();
    // Blinking depends on time, so the focused field is redrawn every frame; others are redrawn
    // only when something changes.
    if (IsFocused())
        Show();
}

void InputField::ReadFields(InputField& field, base::FieldReader& fields)
{
    ReadSelectableFields(field, fields);
    field.contentType = UiFields::Choice(fields, "contentType",
                                         {{"Standard", ContentType::Standard},
                                          {"Integer", ContentType::Integer},
                                          {"Decimal", ContentType::Decimal},
                                          {"Alphanumeric", ContentType::Alphanumeric},
                                          {"Password", ContentType::Password}},
                                         field.contentType);
    field.characterLimit = fields.Int("characterLimit", field.characterLimit);
    if (field.characterLimit < 0)
        fields.Fail("characterLimit", "must be 0 (no limit) or more");
    field.caretColor = fields.Color("caretColor", field.caretColor);
    field.textLabelPath = fields.String("textLabel", "");
    field.placeholderPath = fields.String("placeholder", "");
    // Read last, because Filter applies the content type and limit read above. Only the state is
    // set here; OnCreate shows it once the label has been looked up.
    field.Filter(fields.String("text", ""));
}

} // namespace engine
