/*
 * Tears down state that outlives a single run, in two scopes. Shutdown covers the game's own
 * classes, while ShutdownAllLayers runs it first and then goes down through the gamekit, the SDK
 * and the framework to the engine. Upper layers use the lower ones, so the engine has to go last.
 */
#include "game/session/GameServices.h"

#include "engine/EngineServices.h"
#include "framework/core/GI.h"
#include "gamekit/GamekitServices.h"
#include "sdk/core/KV.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/PlatformComponents.h"
#include "game/flow/GameController.h"
#include "game/records/GameEvents.h"
#include "game/records/GameTexts.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelDatabasePreload.h"
#include "game/flow/SaveMirror.h"
#include "game/ground/GroundGenerator.h"
#include "game/ground/VoidMeshBehavior.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PrimitivePartMesh.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/PropFactory.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/StoreController.h"
#include "game/meta/UIStorePage.h"

namespace game
{

void GameServices::Shutdown()
{
    GameController::Shutdown();
    SaveMirror::Shutdown();
    LevelController::Shutdown();
    LevelDatabasePreload::Shutdown();
    LevelBehavior::Shutdown();
    GameEvents::Shutdown();
    GameTexts::Reload();
    VoidMeshBehavior::Shutdown();
    // A static flag keeps its value across runs in one process, so it is put back to false by
    // hand.
    GroundGenerator::stopVerticalMeshGen = false;
    PlayerBehavior::Shutdown();
    PropBehavior::Shutdown();
    PropFactory::Shutdown();
    PrimitivePartMesh::ClearCache();
    StoreController::Shutdown();
    UIStorePage::Shutdown();
    CurrencyCloud::Shutdown();
}

// Calling this includes Shutdown, so callers need only one of the two.
void GameServices::ShutdownAllLayers()
{
    Shutdown();
    gamekit::GamekitServices::Shutdown();
    KorvelSDK::ShutdownOnlineServices();
    KorvelSDK::KV::Shutdown();
    KorvelSDK::ShutdownPlatformServices();
    KorvelFramework::GI::Shutdown();
    engine::EngineServices::Shutdown();
}

} // namespace game
