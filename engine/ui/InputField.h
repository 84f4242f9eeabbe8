#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Label;

/// A one-line text entry: a tap gives it the keyboard (the platform's text input, with its input
/// method for Chinese), typed characters go in at the cursor, and the label below shows the text
/// or, while it is empty, the placeholder. Enter, or a tap elsewhere, ends the editing.
class InputField : public UiSelectable
{
public:
    enum class ContentType
    {
        Standard,     ///< anything but control characters
        Integer,      ///< digits, a leading minus
        Decimal,      ///< digits, one point, a leading minus
        Alphanumeric, ///< ASCII letters and digits (identity numbers, codes)
        Password,     ///< anything, shown as asterisks
    };

    ContentType contentType = ContentType::Standard;
    /// Most characters the text may hold (0: no limit).
    int characterLimit = 0;
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};

    /// Raised after every change of the text while editing.
    Event<const std::string&> onValueChanged;
    /// Raised when editing ends (Enter, focus elsewhere).
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    /// Replaces the text (filtered by the content type and the limit) without raising events.
    void SetText(std::string_view newText);
    void SetTextLabel(Label* label);
    Label* GetTextLabel() const;
    /// The graphic shown while the text is empty (usually a grey label).
    void SetPlaceholder(Component* graphic);
    bool IsFocused() const;
    /// Gives this field the keyboard.
    void Focus();

    /// See UiPointerHandler.
    unsigned PointerKinds() const override { return DOWN | UP | CLICK; }
    void OnPointerClick(const UiPointerEvent& event) override;

    // --- Called by UiSystem while the field has the focus.
    void OnFocusChanged(bool focused);
    /// Inserts typed or committed text at the cursor.
    void InsertText(std::string_view typed);
    /// Shows the input method's uncommitted text at the cursor.
    void SetComposition(std::string_view composing);
    void OnKey(UiSystem::Key key);

    /// Reads "text", "textLabel" and "placeholder" (paths below this object), "contentType"
    /// ("Standard", "Integer", "Decimal", "Alphanumeric", "Password"), "characterLimit",
    /// "caretColor" and the selectable's fields.
    static void ReadFields(InputField& field, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // Takes a new text through the content rules, without showing it yet.
    void Filter(std::string_view newText);
    bool Accepts(const std::u32string& current, std::size_t at, char32_t character) const;
    void Show();

    std::u32string characters;
    std::string text;
    std::u32string composition;
    std::size_t caret = 0;
    Ref<Component> textLabel;   // Label
    Ref<Component> placeholder; // any graphic
    std::string textLabelPath;
    std::string placeholderPath;
    double focusedAt = 0.0;
};

} // namespace engine
