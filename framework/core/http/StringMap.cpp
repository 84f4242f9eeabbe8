#include "framework/core/http/StringMap.h"

#include <nlohmann/json.hpp>

namespace KorvelFramework
{

std::string StringMap::ToJson() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Entry& entry : entries)
        object[entry.first] = entry.second;
    // Replace invalid UTF-8 rather than throw: this text is for logs and request bodies.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace KorvelFramework
