#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/FieldReader.h"

namespace base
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

/// Parses an authored document and hands it to `fromJson(document)`; a syntax error is the refusal.
template <typename T, typename FromJson>
LoadResult<T> ParseThenLoad(std::string_view text, std::string_view label, FromJson&& fromJson)
{
    FieldReader reader(label);
    Json document;
    if (!reader.Parse(text, document))
        return LoadResult<T>::Failure(reader.Error());
    return fromJson(document);
}

} // namespace base
