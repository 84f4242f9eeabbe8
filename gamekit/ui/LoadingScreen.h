#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gamekit/tween/TweenCase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// The loading screen: a full-screen overlay (its object carries a canvas and a canvas group) shown
/// from the start until the game says it may hide; it then stays at least `minimumDuration` seconds
/// in all and fades out over `fadeDuration`, on real time. Telling it before it exists works too.
class LoadingScreen : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    float minimumDuration = 0.5f;
    float fadeDuration = 0.3f;

    /// The game is ready: the screen hides as soon as its minimum time is over.
    static void MarkAsReadyToHide();
    /// True while a loading screen is up (fading included).
    static bool IsShown();
    /// Raised once the screen has faded out.
    static engine::Event<>& OnHidden();

    /// Reads "minimumDuration" and "fadeDuration".
    static void ReadFields(LoadingScreen& screen, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StartHiding();

    float shownFor = 0.0f;
    bool hiding = false;
    TweenCase fade;
};

} // namespace gamekit
