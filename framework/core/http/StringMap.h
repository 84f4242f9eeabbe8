#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KorvelFramework
{

/// A string-to-string map that keeps insertion order: request header sets and key-value forms are
/// applied and serialised in the order their entries were first added.
class StringMap
{
public:
    using Entry = std::pair<std::string, std::string>;

    StringMap() = default;
    StringMap(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            Set(entry.first, entry.second);
    }

    /// Sets a value; an existing name keeps its place and takes the new value.
    void Set(std::string_view name, std::string_view value)
    {
        for (Entry& entry : entries)
            if (entry.first == name)
            {
                entry.second = value;
                return;
            }
        entries.emplace_back(name, value);
    }
    /// The value of `name`, or nullptr when absent.
    const std::string* Find(std::string_view name) const
    {
        for (const Entry& entry : entries)
            if (entry.first == name)
                return &entry.second;
        return nullptr;
    }
    /// Removes `name` if present.
    void Remove(std::string_view name)
    {
        std::erase_if(entries, [name](const Entry& entry) { return entry.first == name; });
    }

    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    /// The entries as one flat JSON object whose members are strings, in insertion order.
    std::string ToJson() const;

private:
    std::vector<Entry> entries;
};

/// A request's header set: header name to value.
using HttpHeaders = StringMap;
/// A key-value form posted as fields or as one JSON object.
using HttpForm = StringMap;

} // namespace KorvelFramework
