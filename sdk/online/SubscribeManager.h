#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/records/RecordMap.h"
#include "sdk/core/records/SubscribeValue.h"

namespace KorvelSDK
{

/// Schedules and cancels subscribe messages (reminder notices the mini-game platform delivers to a
/// player who agreed to a template) through the publisher's server. The platform's own consent and
/// version queries do nothing on the phone platforms. An answer counts as success only when its
/// envelope says 200.
class SubscribeManager
{
public:
    using Callback = std::function<void(const std::string&)>;
    /// Field -> {"value": text}.
    using Data = DataStruct::RecordDictionary<DataStruct::SubscribeValue>;

    static SubscribeManager& Instance();
    static void Shutdown();

    /// Only logs "SubscribeManager.RequestSubscribeMessage"; calls neither callback.
    void RequestSubscribeMessage(const std::vector<std::string>& tmplIds, Callback suc, Callback fail);
    void RequestVersionUpdate(Callback, Callback) {}
    void RequestAndHasVersionUpdate(Callback, Callback) {}
    void HasVersionUpdate(Callback, Callback) {}
    void HasPermission(const std::string&, Callback, Callback) {}
    /// Wraps each text as {"value": text} and pushes the message.
    void Send(const std::string& templateId, const std::vector<std::pair<std::string, std::string>>& dict, int expire);
    /// The mini-game platform's own send; nothing here.
    void Send(const std::string&, const Data&, int) {}
    void Push(const std::string& templateId, const Data& data, int expire);
    void Cancel(const std::string& templateId);

private:
    SubscribeManager() = default;
    static inline std::unique_ptr<SubscribeManager> instance;
};

} // namespace KorvelSDK
