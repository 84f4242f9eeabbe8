#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/config/CellConvert.h"
#include "framework/core/config/ConfigError.h"

namespace KorvelFramework
{

/// Binds one field of a record type to a table column for ConfigReader::ParseByAttribute. A record
/// type lists its bindings in a static `CsvFields()`:
///
///     static std::vector<CsvFieldAttribute<LevelRow>> CsvFields()
///     {
///         return {CsvFieldAttribute<LevelRow>::Field("id", &LevelRow::id),
///                 CsvFieldAttribute<LevelRow>::Field("reward", &LevelRow::reward, &LevelRow::ParseReward, "ParseReward"),
///                 CsvFieldAttribute<LevelRow>::Enum("kind", &LevelRow::kind, {{"Small", Kind::Small}})};
///     }
///
/// Conversions are strict: a cell that does not convert throws and aborts the whole parse.
template <class T>
struct CsvFieldAttribute
{
    /// Column title that feeds the field.
    std::string title;
    /// Name of the record's own conversion operation, empty when the standard conversion applies.
    std::string customProc;
    /// Stores the converted cell in the record; throws on a bad cell.
    std::function<void(T& record, const std::string& cell)> assign;

    /// A field converted by type: string as is, integers and floats locale-independent, bool "True"/"False".
    template <class F>
    static CsvFieldAttribute Field(std::string title, F T::*member)
    {
        static_assert(!std::is_enum_v<F>, "bind enumerations with Enum()");
        return {std::move(title), {}, [member](T& record, const std::string& cell) {
                    record.*member = CellConvert::Strict<F>(cell);
                }};
    }

    /// A field filled by the record's own operation, which takes the cell text and returns the value.
    template <class F>
    static CsvFieldAttribute Field(std::string title, F T::*member, F (T::*proc)(const std::string&),
                                   std::string procName)
    {
        return {std::move(title), std::move(procName), [member, proc](T& record, const std::string& cell) {
                    record.*member = (record.*proc)(cell);
                }};
    }

    /// An enumeration: a cell that reads as an integer gives that member's number, else the cell must
    /// be one of the member names (exact case).
    template <class E>
    static CsvFieldAttribute Enum(std::string title, E T::*member, std::vector<std::pair<std::string, E>> names)
    {
        static_assert(std::is_enum_v<E>);
        return {std::move(title), {}, [member, names = std::move(names)](T& record, const std::string& cell) {
                    std::underlying_type_t<E> number{};
                    if (CellConvert::TryNumber(cell, number))
                    {
                        record.*member = static_cast<E>(number);
                        return;
                    }
                    for (const auto& [name, value] : names)
                        if (name == cell)
                        {
                            record.*member = value;
                            return;
                        }
                    throw ConfigError("\"" + cell + "\" is not a member of the enumeration");
                }};
    }
};

} // namespace KorvelFramework
