#pragma once

#include <string>
#include <utility>

namespace KorvelSDK::DataStruct
{

/// A member of a request form. The SDK sends its forms as JSON objects of texts; a caller that sends
/// a whole number instead is understood, and anything else is kept as `Other` so that the reader of
/// the form names the member it refuses (null is told apart: some members take it as absent). Reading a form member never fails the read itself.
struct FormText
{
    enum Kind
    {
        Absent,
        Null,
        Text,
        Number,
        Other,
    };

    Kind kind = Absent;
    /// The text; for any other value its JSON text (the decimal text of a whole number).
    std::string text;

    /// A member that carries `text`, for writing a form.
    static FormText Of(std::string text) { return FormText{Text, std::move(text)}; }

    /// A text, or also a whole number when `numbers`.
    bool Is(bool numbers) const { return kind == Text || (numbers && kind == Number); }
};

} // namespace KorvelSDK::DataStruct
