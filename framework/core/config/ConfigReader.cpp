/*
 * Loads table text from the engine's resources and cuts it into rows of named cells. A scrambled
 * table goes through LoadConfig, which hands its bytes to DecryptConfig; the resulting text is
 * then passed by the caller to a parser. ParseToList here and the parser templates in the header
 * share the splitters, which return views into the caller's text, so that text must outlive them.
 * Apart from the single instance, no state is kept between calls.
 */
#include "framework/core/config/ConfigReader.h"

#include "base/Log.h"
#include "engine/core/Resources.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
constexpr std::string_view BOM = "\xEF\xBB\xBF";
} // namespace

ConfigReader& ConfigReader::Instance()
{
    if (!instance)
        instance.reset(new ConfigReader());
    // The constructor is private, so std::make_unique could not build the instance; hence reset
    // with new.
    return *instance;
}

void ConfigReader::Shutdown() { instance.reset(); }

ConfigReader::ConfigReader() { Utility::Debug::LogFM("ConfigReader init"); }

std::string ConfigReader::ReadJsonByResources(const std::string& _path)
{
    // A missing resource leaves this empty, so it logs the error and then the warning as well.
    std::string text;
    if (std::optional<std::string> loaded = engine::Resources::LoadText(_path))
        text = std::move(*loaded);
    else
        base::Log::Error("not found json file");
    if (text.empty())
        base::Log::Warning("file not exit or empty");
    std::size_t start = 0;
    // Advances only past a full three-byte match, so start never exceeds the text's size and
    // substr cannot throw.
    while (text.compare(start, BOM.size(), BOM) == 0)
        start += BOM.size();
    return text.substr(start);
}

std::string ConfigReader::LoadConfig(const std::string& path, bool bom, int key)
{
    const std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::LoadBytes(path);
    if (!bytes)
    {
        base::Log::Error("not found config file: " + path);
        // A missing table and an empty one both return an empty string; only the log tells them
        // apart.
        return "";
    }
    return DecryptConfig(std::span<const std::uint8_t>(*bytes), bom, key);
}

std::string ConfigReader::DecryptConfig(std::span<const std::uint8_t> content, bool bom, int key)
{
    // -1 is taken as "use the default", so a mask of 0xFF has to be requested as 255. Only the low
    // byte counts: 0x15A and 0x5A give the same mask.
    const int k = key == -1 ? FrameworkConfig::ConfigKey : key;
    const auto mask = static_cast<std::uint8_t>(k & 0xFF);
    std::string text(content.size(), '\0');
    // XOR is its own inverse: with mask 0x5A, 'A' (0x41) is stored as 0x1B, and 0x1B ^ 0x5A gives
    // 0x41 again.
    for (std::size_t i = 0; i < content.size(); ++i)
        text[i] = static_cast<char>(content[i] ^ mask);
    // The mark is recognisable only after unmasking. At most one is removed, whereas
    // ReadJsonByResources strips repeated ones.
    if (!bom && text.size() >= 3 && text.compare(0, BOM.size(), BOM) == 0)
        text.erase(0, BOM.size());
    return text;
}

std::string ConfigReader::DecryptConfig(std::string_view str, bool bom, int key)
{
    return DecryptConfig(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(str.data()), str.size()),
                         bom, key);
}

// Must resolve the key and mask exactly as DecryptConfig does, or tables no longer round-trip.
std::vector<std::uint8_t> ConfigReader::EncryptConfig(std::string_view text, int key)
{
    const int k = key == -1 ? FrameworkConfig::ConfigKey : key;
    const auto mask = static_cast<std::uint8_t>(k & 0xFF);
    std::vector<std::uint8_t> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ mask);
    return out;
}

// Empty lines inside the text are kept, so index 3 is always the fourth physical line:
// "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string_view> ConfigReader::SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Returns at least one cell, even for an empty line, so callers may read cells[0]. "a,,b," gives
// "a", "", "b", "".
std::vector<std::string_view> ConfigReader::SplitCells(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos)
        {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Dropped blank lines shift the later indexes, unlike in SplitLines. A "\r" before the "\n" stays
// in the entry.
std::vector<std::string_view> ConfigReader::SplitEntries(std::string_view text)
{
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            entries.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::unordered_map<std::string, std::size_t> ConfigReader::IndexTitles(std::string_view header)
{
    std::unordered_map<std::string, std::size_t> columns;
    const std::vector<std::string_view> titles = SplitCells(header);
    for (std::size_t i = 0; i < titles.size(); ++i)
    {
        // A trailing comma in the header also ends up here, as it yields an empty last title.
        if (titles[i].empty())
            throw ConfigError("column " + std::to_string(i + 1) + " has no title");
        if (!columns.emplace(std::string(titles[i]), i).second)
            throw ConfigError("the title \"" + std::string(titles[i]) + "\" appears twice");
    }
    return columns;
}

std::vector<ConfigReader::Row> ConfigReader::ParseToList(std::string_view _content)
{
    const std::vector<std::string_view> lines = SplitLines(_content);
    if (lines.empty())
        throw ConfigError("the table has no header line");
    const std::vector<std::string_view> titles = SplitCells(lines[0]);

    std::vector<Row> rows;
    // A table of three lines or fewer gives an empty list, not an error.
    for (std::size_t lineIndex = 3; lineIndex < lines.size(); ++lineIndex)
    {
        if (lines[lineIndex].empty())
            continue;
        const std::vector<std::string_view> cells = SplitCells(lines[lineIndex]);
        if (cells[0].empty())
            continue;
        Row row;
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            // Only surplus cells are handled here; a short row simply lacks the later keys. With
            // titles "id,name,hp", the row "7,Orc" has no "hp" entry.
            if (i >= titles.size())
            {
                base::Log::Warning("The table format error");
                continue;
            }
            if (!row.emplace(std::string(titles[i]), std::string(cells[i])).second)
                throw ConfigError("the title \"" + std::string(titles[i]) + "\" appears twice");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace KorvelFramework
