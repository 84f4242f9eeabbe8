#include "sdk/core/DeploymentSettings.h"

#include <map>
#include <set>

#include "base/Files.h"
#include "base/JsonText.h"
#include "framework/core/FrameworkConfig.h"
#include "sdk/core/DataStruct.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SettingsAddress.h"
#include "sdk/core/config/AndroidConfig.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/core/config/KVAliPayConfig.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/config/KVHuaWeiConfig.h"
#include "sdk/core/config/KVKSConfig.h"
#include "sdk/core/config/KVQQConfig.h"
#include "sdk/core/config/KViOSConfig.h"
#include "sdk/core/config/PurchasingConfig.h"
#include "sdk/core/config/TouTiaoConfig.h"
#include "sdk/core/config/WeChatConfig.h"

namespace KorvelSDK
{
namespace
{
using Json = nlohmann::ordered_json;
using KorvelFramework::FrameworkConfig;

// Collects the field names of a settings record.
struct FieldNames
{
    std::set<std::string> names;
    template <class V>
    void operator()(const char* key, V&)
    {
        names.insert(key);
    }
};

// Reads `members` over a copy of the live values (fields not named keep theirs); the copy replaces
// the live values only when every member was right.
template <class Values>
std::string ApplyValues(const Json& members, Values& live)
{
    if (!members.is_object())
        return ": expected an object of fields";
    FieldNames known;
    Values copy = live;
    Values::Visit(copy, known);
    for (auto it = members.begin(); it != members.end(); ++it)
        if (!known.names.contains(it.key()))
            return "." + it.key() + ": unknown field";
    std::string error;
    const std::string root;
    DataStruct::detail::Reader<Json> reader(members, root, error);
    Values::Visit(copy, reader);
    if (!error.empty())
        return "." + error;
    live = std::move(copy);
    return {};
}

template <class T>
std::string ReadOne(const Json& value, T& target)
{
    std::string error;
    T read = target;
    DataStruct::detail::ReadValue(value, std::string(), error, read);
    if (error.empty())
        target = read;
    return error;
}

// Reads the one member named `key` into its field; `found` tells whether the settings have it.
struct FrameworkField
{
    const std::string& key;
    const Json& value;
    bool found = false;
    std::string error;

    template <class T>
    void operator()(const char* name, T& field)
    {
        if (!found && key == name)
        {
            found = true;
            error = ReadOne(value, field);
        }
    }
    void operator()(const char* name, glm::vec2& field)
    {
        if (found || key != name)
            return;
        found = true;
        std::vector<float> resolution{field.x, field.y};
        error = ReadOne(value, resolution);
        if (error.empty() && resolution.size() != 2)
            error = "expected [width, height]";
        else if (error.empty())
            field = {resolution[0], resolution[1]};
    }
};

std::string ApplyFramework(const Json& members)
{
    if (!members.is_object())
        return ": expected an object of fields";
    // Read into a copy first: nothing changes unless every member is right.
    KorvelFramework::FrameworkConfigValues copy = FrameworkConfig::values;
    for (auto it = members.begin(); it != members.end(); ++it)
    {
        FrameworkField field{it.key(), it.value()};
        KorvelFramework::FrameworkConfigValues::Visit(copy, field);
        if (!field.found)
            return "." + it.key() + ": unknown field";
        if (!field.error.empty())
            return "." + it.key() + ": " + field.error;
    }
    FrameworkConfig::values = std::move(copy);
    return {};
}

std::string ApplySDK(const Json& members)
{
    const std::string error = ApplyValues(members, SDKConfig::values);
    if (error.empty())
        for (const char* key : {"IsFreePay", "IsFreeReward"})
            if (members.contains(key) && members[key].is_boolean() && members[key].get<bool>())
                SDKConfig::DevelopmentSwitchesAllowed = true;
    return error;
}

// The first server address of the settings that may not be used, as "Class.Field: problem"; checked
// before anything is applied, so a refused file changes nothing.
std::string AddressProblem(const Json& settings)
{
    for (auto settingsClass = settings.begin(); settingsClass != settings.end(); ++settingsClass)
    {
        if (!settingsClass->is_object())
            continue;
        for (auto field = settingsClass->begin(); field != settingsClass->end(); ++field)
            if (SettingsAddress::IsAddressField(field.key()) && field->is_string())
                if (std::string problem = SettingsAddress::Problem(field->get<std::string>()); !problem.empty())
                    return settingsClass.key() + "." + field.key() + ": " + problem;
    }
    return {};
}

std::map<std::string, DeploymentSettings::Applier> BuiltInClasses()
{
    return {
        {"FrameworkConfig", ApplyFramework},
        {"SDKConfig", ApplySDK},
        {"KVEditorConfig", [](const Json& m) { return ApplyValues(m, KVEditorConfig::values); }},
        {"AndroidConfig", [](const Json& m) { return ApplyValues(m, AndroidConfig::values); }},
        {"KViOSConfig", [](const Json& m) { return ApplyValues(m, KViOSConfig::values); }},
        {"WeChatConfig", [](const Json& m) { return ApplyValues(m, WeChatConfig::values); }},
        {"TouTiaoConfig", [](const Json& m) { return ApplyValues(m, TouTiaoConfig::values); }},
        {"KVQQConfig", [](const Json& m) { return ApplyValues(m, KVQQConfig::values); }},
        {"KVKSConfig", [](const Json& m) { return ApplyValues(m, KVKSConfig::values); }},
        {"KVHuaWeiConfig", [](const Json& m) { return ApplyValues(m, KVHuaWeiConfig::values); }},
        {"KVAliPayConfig", [](const Json& m) { return ApplyValues(m, KVAliPayConfig::values); }},
        {"PurchasingConfig", [](const Json& m) { return ApplyValues(m, PurchasingConfig::values); }},
        {"FerncrestBI", [](const Json& m) { return ApplyValues(m, FerncrestBIConfig::values); }},
    };
}
} // namespace

std::string DeploymentSettings::Apply(const Json& settings)
{
    if (!settings.is_object())
        return "expected an object of settings classes";
    std::map<std::string, Applier> classes = BuiltInClasses();
    classes.insert(extraClasses.begin(), extraClasses.end());
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (!classes.contains(it.key()))
            return it.key() + ": unknown settings class";
    if (std::string error = AddressProblem(settings); !error.empty())
        return error;
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (std::string error = classes.at(it.key())(it.value()); !error.empty())
            return it.key() + error;
    return {};
}

std::string DeploymentSettings::ApplyFile(const std::string& path)
{
    const std::optional<std::string> text = base::Files::ReadText(path);
    if (!text)
        return path + ": cannot be read";
    const base::Result<Json> settings = base::JsonText::Parse(*text);
    if (!settings)
        return path + ": " + settings.error;
    const std::string error = Apply(*settings.value);
    return error.empty() ? error : path + ": " + error;
}

void DeploymentSettings::AddClass(const std::string& name, Applier applier) { extraClasses[name] = std::move(applier); }

bool DeploymentSettings::HasClass(const std::string& name)
{
    return extraClasses.contains(name) || BuiltInClasses().contains(name);
}

} // namespace KorvelSDK
