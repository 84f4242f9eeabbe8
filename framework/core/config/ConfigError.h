#pragma once

#include <stdexcept>
#include <string>

namespace KorvelFramework
{

/// Raised by the table parsers when a table cannot be read into records (no header, a bad header,
/// a missing column, a short row or a cell that does not convert).
class ConfigError : public std::runtime_error
{
public:
    explicit ConfigError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace KorvelFramework
