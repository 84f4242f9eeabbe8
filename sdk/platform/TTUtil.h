#pragma once

#include <functional>
#include <memory>
#include <string>

namespace KorvelSDK
{

/// TouTiao mini-game utilities. Outside that host the launch source is empty and the scene calls
/// are not supported: they log and call nothing.
class TTUtil
{
public:
    using Callback = std::function<void()>;

    static TTUtil& Instance();
    static void Shutdown();

    std::string GetLaunchFrom() const { return {}; }
    std::string GetLocation() const { return {}; }
    /// Whether the game was launched from the host's home page.
    bool IsLaunchFrom() const { return GetLaunchFrom() == "homepage"; }
    /// Whether the game was launched from the host's side-bar card.
    bool IsSidebarCard() const { return GetLaunchFrom() == "sidebar_card"; }
    /// Logs "check scene error,do not support"; calls none of the callbacks.
    void CheckScene(Callback success, Callback fail, Callback complete);
    /// Logs "navigate to scene error,do not support"; calls none of the callbacks.
    void NavigateToScene(Callback success, Callback fail, Callback complete);

private:
    TTUtil() = default;
    static inline std::unique_ptr<TTUtil> instance;
};

} // namespace KorvelSDK
