/*
 * Applies a JSON object of settings classes to the live configuration values. ApplyFile reads and
 * parses the text, and Apply checks class names and server addresses before handing each class's
 * members to its applier. An applier edits a copy and replaces the live values only at the end.
 * Errors travel as strings, empty meaning success, and each level puts its own part in front:
 * ".Foo: unknown field" becomes "SDKConfig.Foo: unknown field", then gains the path.
 */
#include "sdk/core/DeploymentSettings.h"

#include <map>
#include <set>

#include "base/FieldReader.h"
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
    // Filled by passing this object to a record's Visit, which calls it once per field; the
    // field's value is ignored.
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
    // The returned text starts with "." or ":" so that Apply can put the class name directly
    // before it.
    const base::FieldReader fields(members, "settings");
    if (!fields.IsObject())
        return ": expected an object of fields";
    FieldNames known;
    Values copy = live;
    Values::Visit(copy, known);
    std::string error;
    // Visit walks the record's own fields, so a misspelt key in the settings would go unnoticed
    // below. It has to be caught here.
    fields.EachMember([&](const std::string& key, const base::FieldReader&) {
        if (!known.names.contains(key))
            error = "." + key + ": unknown field";
        return error.empty();
    });
    if (!error.empty())
        return error;
    const std::string root;
    DataStruct::detail::Reader<Json> reader(members, root, error);
    Values::Visit(copy, reader);
    if (!error.empty())
        return "." + error;
    live = std::move(copy);
    return {};
}

// Starts from the present value and writes back only on success, so a bad member leaves `target`
// as it was. The error carries no field name; ApplyFramework adds it.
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
    // `key` and `value` are references, so the object must not outlive the callback that creates
    // it for one member.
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
    // Overload resolution prefers this plain function to the template for a vec2. The pair is read
    // as a list, so [1920, 1080] gives x 1920 and y 1080, while a list of another length is an
    // error and leaves the field alone.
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

// Goes the other way round from ApplyValues: for each member of the settings it visits all fields
// in search of the matching name. A member that no field claims is therefore an unknown field, and
// no separate set of names is needed.
std::string ApplyFramework(const Json& members)
{
    const base::FieldReader fields(members, "settings");
    if (!fields.IsObject())
        return ": expected an object of fields";
    // Read into a copy first: nothing changes unless every member is right.
    KorvelFramework::FrameworkConfigValues copy = FrameworkConfig::values;
    std::string error;
    fields.EachMember([&](const std::string& key, const base::FieldReader& value) {
        FrameworkField field{key, value.Json()};
        KorvelFramework::FrameworkConfigValues::Visit(copy, field);
        if (!field.found)
            error = "." + key + ": unknown field";
        else if (!field.error.empty())
            error = "." + key + ": " + field.error;
        return error.empty();
    });
    if (!error.empty())
        return error;
    FrameworkConfig::values = std::move(copy);
    return {};
}

// Does the usual apply, then looks at two switches. If either is present and true,
// DevelopmentSwitchesAllowed is turned on; a false or absent one leaves it as it is. A failed
// apply skips this step, so rejected settings cannot turn it on.
std::string ApplySDK(const Json& members)
{
    const std::string error = ApplyValues(members, SDKConfig::values);
    const base::FieldReader fields(members, "settings");
    if (error.empty())
        for (const char* key : {"IsFreePay", "IsFreeReward"})
            if (const base::FieldReader value = fields.Member(key); value.IsFlag() && value.AsFlag())
                SDKConfig::DevelopmentSwitchesAllowed = true;
    return error;
}

// The first server address of the settings that may not be used, as "Class.Field: problem"; checked
// before anything is applied, so a refused file changes nothing.
std::string AddressProblem(const base::FieldReader& settings)
{
    std::string error;
    settings.EachMember([&](const std::string& className, const base::FieldReader& settingsClass) {
        settingsClass.EachMember([&](const std::string& key, const base::FieldReader& field) {
            // A value that is not text is passed over here; judging its type is left to the
            // class's applier.
            if (SettingsAddress::IsAddressField(key) && field.IsText())
                if (std::string problem = SettingsAddress::Problem(field.AsText()); !problem.empty())
                    error = className + "." + key + ": " + problem;
            return error.empty();
        });
        // The inner return ends only the walk over one class, so the outer walk needs its own test
        // to keep the first problem from being overwritten.
        return error.empty();
    });
    return error;
}

// Maps the name a settings file must write to the function that applies it. The key need not equal
// the name of the values class, as the last entry shows.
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

// The order matters: names first, then addresses, then values. The first two passes change
// nothing, so an unknown class or a refused address anywhere stops the whole object before a live
// value is touched.
std::string DeploymentSettings::Apply(const Json& settings)
{
    const base::FieldReader file(settings, "settings");
    if (!file.IsObject())
        return "expected an object of settings classes";
    std::map<std::string, Applier> classes = BuiltInClasses();
    // Insert keeps existing keys, so a class added under a built-in name does not replace the
    // built-in applier here.
    classes.insert(extraClasses.begin(), extraClasses.end());
    std::string error;
    file.EachMember([&](const std::string& name, const base::FieldReader&) {
        if (!classes.contains(name))
            error = name + ": unknown settings class";
        return error.empty();
    });
    if (error.empty())
        error = AddressProblem(file);
    if (error.empty())
        file.EachMember([&](const std::string& name, const base::FieldReader& members) {
            // The lookup with at() cannot throw, since the first pass has matched every name. Each
            // class commits on its own: when one fails, those applied before it keep their new
            // values.
            if (std::string problem = classes.at(name)(members.Json()); !problem.empty())
                error = name + problem;
            return error.empty();
        });
    return error;
}

// Returns an empty string on success, otherwise the path followed by what went wrong in reading,
// parsing or applying.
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

// Adding the same name again replaces the earlier applier. Apply picks up the additions on each
// call, so a class must be added before the settings that name it are applied.
void DeploymentSettings::AddClass(const std::string& name, Applier applier) { extraClasses[name] = std::move(applier); }

// Consults the same two sources as Apply, so a true result means Apply will accept the name.
bool DeploymentSettings::HasClass(const std::string& name)
{
    return extraClasses.contains(name) || BuiltInClasses().contains(name);
}

} // namespace KorvelSDK
