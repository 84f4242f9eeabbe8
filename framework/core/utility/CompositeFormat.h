#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace KorvelFramework::Utility
{

/// Fills numbered placeholders in a format text: "{0}", "{1,4}" (width, negative = left-aligned),
/// "{2:D2}" or "{2:00}" (at least two digits); "{{" and "}}" stand for literal braces. Malformed
/// placeholders and indices without an argument throw std::invalid_argument.
class CompositeFormat
{
public:
    /// Returns `format` with every placeholder replaced by its integer argument.
    static std::string Format(std::string_view format, std::initializer_list<std::int64_t> args);
};

} // namespace KorvelFramework::Utility
