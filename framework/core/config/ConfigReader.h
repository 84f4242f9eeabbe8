#pragma once

#include <memory>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/config/ConfigError.h"
#include "framework/core/config/ConfigProperty.h"
#include "framework/core/config/CsvFieldAttribute.h"

namespace KorvelFramework
{

/// Reads the design tables shipped under "Configs/" and turns them into records. A table is comma-
/// separated text: line 1 holds the column titles, lines 2 and 3 are free notes, records start on
/// line 4. No quoting: every "," separates cells. Tables may be scrambled with a one-byte XOR key.
///
/// Three parsers differ in strictness: ParseToList is lenient (maps of title to cell), ParseByAttribute
/// is strict (records bound through CsvFieldAttribute), ParseConfig is silent (records bound by
/// property name, bad rows skipped). Every call reads and parses afresh; nothing is cached here.
class ConfigReader
{
public:
    using Row = std::map<std::string, std::string>;

    /// The process-wide reader.
    static ConfigReader& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// The text of a plain text resource with leading byte-order marks removed; empty (and logged)
    /// when missing or empty.
    std::string ReadJsonByResources(const std::string& _path);
    /// The text of a scrambled resource, unscrambled. `key` -1 means FrameworkConfig::ConfigKey;
    /// `bom` true keeps a leading byte-order mark.
    std::string LoadConfig(const std::string& path, bool bom, int key);
    /// Unscrambles a copy of `content` and returns it as text; the caller's bytes are left as they are.
    static std::string DecryptConfig(std::span<const std::uint8_t> content, bool bom, int key);
    /// The same applied to the bytes of `str`.
    static std::string DecryptConfig(std::string_view str, bool bom, int key);
    /// Scrambles text the way DecryptConfig undoes it (the table writing tool's half).
    static std::vector<std::uint8_t> EncryptConfig(std::string_view text, int key);

    /// Maps of column title to cell. Surplus cells are warned about and dropped; rows whose first cell
    /// is empty are skipped; a title repeated in the header fails on the first row using it twice.
    static std::vector<Row> ParseToList(std::string_view _content);

    /// Records of type T whose fields are bound by `T::CsvFields()`. Any fault in the header, a missing
    /// column, a short row or a bad cell throws and aborts the whole parse.
    template <class T>
    static std::vector<T> ParseByAttribute(std::string_view _content);

    /// Records of type T whose properties are bound by `T::ConfigProperties()`. Rows of the wrong width
    /// are skipped; unparsable numbers become 0.
    template <class T>
    static std::vector<T> ParseConfig(std::string_view configData);

    /// Splits text into lines on "\n", "\r\n" or "\r"; a final line end adds no empty line.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    /// Splits a line on every ",".
    static std::vector<std::string_view> SplitCells(std::string_view line);
    /// Splits on "\n" only, dropping empty entries.
    static std::vector<std::string_view> SplitEntries(std::string_view text);

    ConfigReader(const ConfigReader&) = delete;
    ConfigReader& operator=(const ConfigReader&) = delete;

private:
    static inline std::unique_ptr<ConfigReader> instance;
    ConfigReader();
    /// The column index of each title; throws on an empty or repeated title.
    static std::unordered_map<std::string, std::size_t> IndexTitles(std::string_view header);
};

template <class T>
std::vector<T> ConfigReader::ParseByAttribute(std::string_view _content)
{
    const std::vector<std::string_view> lines = SplitLines(_content);
    if (lines.empty())
        throw ConfigError("the table has no header line");
    const std::unordered_map<std::string, std::size_t> columns = IndexTitles(lines[0]);
    const std::vector<CsvFieldAttribute<T>> fields = T::CsvFields();

    std::vector<T> records;
    for (std::size_t lineIndex = 3; lineIndex < lines.size(); ++lineIndex)
    {
        if (lines[lineIndex].empty())
            continue;
        const std::vector<std::string_view> cells = SplitCells(lines[lineIndex]);
        T record{};
        for (const CsvFieldAttribute<T>& field : fields)
        {
            const auto column = columns.find(field.title);
            if (column == columns.end())
                throw ConfigError("the table has no column \"" + field.title + "\"");
            if (column->second >= cells.size())
                throw ConfigError("line " + std::to_string(lineIndex + 1) + " has no cell for \"" + field.title + "\"");
            field.assign(record, std::string(cells[column->second]));
        }
        records.push_back(std::move(record));
    }
    return records;
}

template <class T>
std::vector<T> ConfigReader::ParseConfig(std::string_view configData)
{
    const std::vector<std::string_view> entries = SplitEntries(configData);
    if (entries.empty())
        throw ConfigError("the table has no header line");
    const std::vector<std::string_view> titles = SplitCells(entries[0]);
    const std::vector<ConfigProperty<T>> properties = T::ConfigProperties();

    // Column j feeds the property named like its trimmed title, if the record has one.
    std::vector<const ConfigProperty<T>*> bound(titles.size(), nullptr);
    for (std::size_t j = 0; j < titles.size(); ++j)
        for (const ConfigProperty<T>& property : properties)
            if (property.name == CellConvert::Trim(titles[j]))
                bound[j] = &property;

    std::vector<T> records;
    for (std::size_t i = 3; i < entries.size(); ++i)
    {
        const std::vector<std::string_view> cells = SplitCells(entries[i]);
        if (cells.size() != titles.size())
            continue;
        T record{};
        for (std::size_t j = 0; j < cells.size(); ++j)
            if (bound[j])
                bound[j]->set(record, std::string(CellConvert::Trim(cells[j])));
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace KorvelFramework
