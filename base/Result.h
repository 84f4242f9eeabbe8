#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/FieldReader.h"

namespace base
{

/// The outcome of loading or reading something: the value, or the reason it was refused. Loaders and
/// readers never throw; a refusal leaves `value` empty and names the file (or document) and the field in
/// `error`. `Result<>` carries the verdict alone, for a reading that fills a record it was handed.
template <typename T = void>
struct Result
{
    std::optional<T> value;
    std::string error;

    /// True when the record was loaded.
    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// A loaded record.
    static Result Success(T record) { return Result{std::optional<T>(std::move(record)), {}}; }
    /// A refusal with its message ("Levels/Level_03: props[12].propId: ...").
    static Result Failure(std::string message) { return Result{std::nullopt, std::move(message)}; }
};

/// The verdict alone: empty `error` on success, otherwise the first problem with the path of the field
/// that caused it ("data.gameConfig.trackNum: expected a string").
template <>
struct Result<void>
{
    std::string error;

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }

    static Result Success() { return Result{}; }
    /// A failure is never mistaken for success, even when whatever failed gave no reason.
    static Result Failure(std::string message)
    {
        return Result{message.empty() ? std::string("failed, no reason given") : std::move(message)};
    }
};

/// Parses an authored document and hands it to `fromJson(document)`; a syntax error is the refusal.
template <typename T, typename FromJson>
Result<T> ParseThenLoad(std::string_view text, std::string_view label, FromJson&& fromJson)
{
    FieldReader reader(label);
    Json document;
    if (!reader.Parse(text, document))
        return Result<T>::Failure(reader.Error());
    return fromJson(document);
}

} // namespace base
