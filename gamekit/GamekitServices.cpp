/*
 * Ends the gamekit layer by shutting down its controllers one after another, then emptying the
 * slots that point at live scene components.
 */
#include "gamekit/GamekitServices.h"

#include "gamekit/SceneInstance.h"
#include "gamekit/ads/AdsManager.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/pool/PoolManager.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/timer/CountdownTimer.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "gamekit/upgrades/UpgradesController.h"

namespace gamekit
{

void GamekitServices::Shutdown()
{
    UIController::Shutdown();
    LoadingScreen::Shutdown();
    FloatingTextController::Shutdown();
    PoolManager::Shutdown();
    AdsManager::Shutdown();
    UpgradesController::Shutdown();
    CurrenciesController::Shutdown();
    // Comes after the upgrades and the wallet: the header's rule is users before what they use, so
    // a new controller belongs above whatever it calls.
    SaveController::Shutdown();
    Settings::Shutdown();
    AudioController::Shutdown();
    HapticController::Shutdown();
    Joystick::Shutdown();
    // These slots are separate from the controllers' own state, which is why UIController and
    // Joystick are shut down twice under different names.
    SceneInstance<UIController>::Shutdown();
    SceneInstance<Joystick>::Shutdown();
    SceneInstance<CameraController>::Shutdown();
    SceneInstance<CountdownTimer>::Shutdown();
}

} // namespace gamekit
