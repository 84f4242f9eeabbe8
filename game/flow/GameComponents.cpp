/*
 * Ties the type names used in authored data to the code that creates each component. One call runs
 * the registration functions of the engine, gamekit, framework and SDK layers, then adds the
 * game's own types by name and ends with the meta, hole and ground groups.
 */
#include "game/flow/GameComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "gamekit/GamekitComponents.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "sdk/compliance/ComplianceComponents.h"
#include "sdk/core/InitKV.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/PlatformComponents.h"
#include "game/flow/BannerInset.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/records/LocalizedText.h"
#include "game/flow/UIGame.h"
#include "game/meta/UIMainMenu.h"
#include "game/flow/UIPersistent.h"
#include "game/flow/UISettingsPanel.h"
#include "game/ground/GroundComponents.h"
#include "game/hole/HoleComponents.h"
#include "game/hole/PlayerBehavior.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/RevivePanel.h"
#include "game/meta/StoreController.h"
#include "game/meta/UILevelCompleteBase.h"
#include "game/meta/UpgradeButtonBehaviour.h"

namespace game
{
namespace
{
// Components without authored fields.
template <class T>
void RegisterPlain(const char* type)
{
    // The return type is spelled out because the lambda would otherwise yield a unique_ptr<T>, not
    // the base pointer named here. The field reader is ignored, so a component made this way
    // starts from its default member values.
    engine::ComponentRegistry::Register(type, [](base::FieldReader&) -> std::unique_ptr<engine::Component> {
        return std::make_unique<T>();
    });
}
} // namespace

// A new game component needs an entry here or in one of the group functions called below, under
// the name its templates use.
void RegisterGameComponents()
{
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    gamekit::RegisterGamekitComponents();
    KorvelFramework::RegisterFrameworkUiComponents();
    engine::ComponentRegistry::Register<KorvelSDK::InitKV>("InitKV");
    KorvelSDK::RegisterPlatformComponents();
    KorvelSDK::RegisterComplianceComponents();
    KorvelSDK::InstallOnlineServices();
    RegisterPlain<PlayerBehavior>("PlayerBehavior");

    using engine::ComponentRegistry;
    // The string is the key that authored data refers to, separate from the C++ name: renaming a
    // class must leave its string alone unless the data changes too.
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<LevelController>("LevelController");
    ComponentRegistry::Register<StoreController>("StoreController");
    ComponentRegistry::Register<LocalizedText>("LocalizedText");
    ComponentRegistry::Register<BannerInset>("BannerInset");
    ComponentRegistry::Register<UIMainMenu>("UIMainMenu");
    ComponentRegistry::Register<UIGame>("UIGame");
    ComponentRegistry::Register<UIPersistent>("UIPersistent");
    ComponentRegistry::Register<UISettingsPanel>("UISettingsPanel");
    ComponentRegistry::Register<UILevelCompleteBase>("UILevelCompleteBase");
    ComponentRegistry::Register<RevivePanel>("RevivePanel");
    ComponentRegistry::Register<UpgradeButtonBehaviour>("UpgradeButtonBehaviour");
    RegisterMetaComponents();
    RegisterHoleComponents();
    RegisterGroundComponents();
}

} // namespace game
