#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/utility/Debug.h"

namespace KorvelSDK
{

/// Wraps a platform answer so that it runs at most once; a second answer (to the same `answered` flag,
/// which a request's success and failure share) is logged and dropped.
template <class... Args>
std::function<void(Args...)> AnswerOnce(std::shared_ptr<bool> answered, std::string what,
                                        std::function<void(Args...)> run)
{
    return [answered = std::move(answered), what = std::move(what), run = std::move(run)](Args... args) {
        if (*answered)
        {
            KorvelFramework::Utility::Debug::LogSDK(what + ": an answer without a pending request is ignored");
            return;
        }
        *answered = true;
        if (run)
            run(args...);
    };
}

} // namespace KorvelSDK
