#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace game
{

/// Fills the numbered placeholders of an authored text: "{0}" takes the first argument, "{1}" the
/// second and so on; "{{" and "}}" stand for single braces. Formats are authored (upgrade titles, the
/// language tables), so anything else — a stray brace, an unclosed placeholder, a number beyond the
/// arguments — is kept as written instead of failing.
struct TextFormat
{
    /// `format` with its placeholders filled from `arguments`.
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> arguments);
    /// `text` with its ASCII letters upper-cased; other characters (Chinese among them) unchanged.
    static std::string UpperCase(std::string_view text);
};

} // namespace game
