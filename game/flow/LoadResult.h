#pragma once

#include <optional>
#include <string>
#include <utility>

namespace game
{

/// The outcome of loading one authored record: the record, or the reason it was refused.
/// Loaders never throw; a refused file leaves `value` empty and names the file and field in `error`.
template <typename T>
struct LoadResult
{
    std::optional<T> value;
    std::string error;

    /// True when the record was loaded.
    bool Ok() const { return value.has_value(); }

    /// A loaded record.
    static LoadResult Success(T record) { return LoadResult{std::optional<T>(std::move(record)), {}}; }
    /// A refusal with its message ("Levels/Level_03: props[12].propId: ...").
    static LoadResult Failure(std::string message) { return LoadResult{std::nullopt, std::move(message)}; }
};

} // namespace game
