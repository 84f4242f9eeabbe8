#pragma once

#include <memory>
#include <string>

namespace KorvelSDK
{

/// The WeChat data-reporting calls. Outside that host (and with WeChatConfig.IsOpenDnSDK off) they
/// have no effect.
class WeChatUtil
{
public:
    static WeChatUtil& Instance();
    static void Shutdown();

    void DnSetOpenId(const std::string&) {}
    void DnOnPurchase(int) {}
    void DnOnRegister() {}
    void DnOnReActive(int) {}
    void DnOnAddToWishlist(const std::string&) {}
    void DnOnShare(const std::string&) {}
    void DnOnCreateRole(const std::string&) {}
    void DnOnTutorialFinish() {}
    void DnOnUpdateLevel(int, int) {}
    void DnOnViewContent(const std::string&) {}
    void DnOnViewMall() { DnOnViewContent("Mall"); }
    void DnOnViewActivity() {}

private:
    WeChatUtil() = default;
    static inline std::unique_ptr<WeChatUtil> instance;
};

} // namespace KorvelSDK
