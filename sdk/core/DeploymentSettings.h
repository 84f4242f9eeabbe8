#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace KorvelSDK
{

/// The deployment settings file: one JSON object whose keys are settings classes ("FrameworkConfig",
/// "SDKConfig", "KVEditorConfig", "AndroidConfig", the channel configurations) and whose members are
/// their fields. Server addresses, application keys, the test open id and other per-deployment values
/// come from it; the code's defaults for them are empty. Applied before the SDK starts.
///
///     {"FrameworkConfig": {"BaseUrl": "http://127.0.0.1:8080/"}, "KVEditorConfig": {"UMID": "..."}}
class DeploymentSettings
{
public:
    /// Applies one settings class's members; returns "" or the problem naming the field.
    using Applier = std::function<std::string(const nlohmann::ordered_json& members)>;

    /// Applies a whole file's object. An unknown class or field, a value of the wrong type, or a server
    /// address that SettingsAddress refuses gives "Class.Field: problem" (or "Class: unknown settings
    /// class"); a class with a problem changes nothing (a refused address, nothing at all), and the
    /// caller stops the run. Setting IsFreePay or IsFreeReward to true here lets
    /// them take effect in any build.
    static std::string Apply(const nlohmann::ordered_json& settings);
    /// Reads and applies a settings file; "" or "<path>: <problem>" (an unreadable file or bad JSON
    /// included).
    static std::string ApplyFile(const std::string& path);
    /// Adds a settings class of another module (the online services' "FerncrestBI").
    static void AddClass(const std::string& name, Applier applier);
    /// Whether a settings class of this name is known.
    static bool HasClass(const std::string& name);

private:
    /// Classes added by other modules (registrations, like component types).
    static inline std::map<std::string, Applier> extraClasses;
};

} // namespace KorvelSDK
