#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace KorvelFramework
{

/// The envelope the publisher's server answers in; code 200 means success. Services check `code`
/// themselves: the HTTP client never reads it.
struct RootData
{
    int code = 0;
    std::string msg;
    nlohmann::json data;
};

inline void from_json(const nlohmann::json& j, RootData& root)
{
    root.code = j.contains("code") && j["code"].is_number_integer() ? j["code"].get<int>() : 0;
    root.msg = j.contains("msg") && j["msg"].is_string() ? j["msg"].get<std::string>() : std::string();
    root.data = j.contains("data") ? j["data"] : nlohmann::json();
}

inline void to_json(nlohmann::json& j, const RootData& root)
{
    j = nlohmann::json{{"code", root.code}, {"msg", root.msg}, {"data", root.data}};
}

} // namespace KorvelFramework
