#pragma once

#include <functional>

#include "sdk/core/KVRect.h"

namespace engine
{
class Camera;
class Transform;
} // namespace engine

namespace KorvelSDK
{

/// The WeChat system buttons (game club, user-info authorisation). Outside that host they have no
/// effect, and the authorisation is never granted.
class WXSystemBtn
{
public:
    static void CreateClubBtn(const engine::Transform&, const engine::Camera&) {}
    static void CreateClubBtn(const KVRect&) {}
    static void ShowClubkBtn() {}
    static void HideClubkBtn() {}
    static void DestroyClubkBtn() {}
    static void CreateUserinfoBtn(const KVRect&, std::function<void()>) {}
    /// Answers false: no authorisation outside the host.
    static void HasUserInfoAuth(const std::function<void(bool)>& cb)
    {
        if (cb)
            cb(false);
    }
};

} // namespace KorvelSDK
