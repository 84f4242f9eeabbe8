/*
 * Connects component names to factories, so that scene building and the start-up chain can create
 * platform components from text, and tears down the channel utilities' singletons at the end of a
 * session. Which names exist depends on the build target.
 */
#include "sdk/platform/PlatformComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "sdk/platform/KVDesktopSimulation.h"
#include "sdk/platform/KSUtil.h"
#include "sdk/platform/KVEditor.h"
#include "sdk/platform/KVOPPOMG.h"
#include "sdk/platform/TTUtil.h"
#include "sdk/platform/WeChatInput.h"
#include "sdk/platform/WeChatSaveToAlbum.h"
#include "sdk/platform/WeChatTouch.h"
#include "sdk/platform/WeChatUtil.h"
#include "sdk/platform/android/KVAndroid.h"
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#if defined(__APPLE__) && TARGET_OS_IPHONE
// Only an iOS application links the host's C functions (sdk/platform/ios/iOSHost.h) that KViOS calls.
#define SINKHAVEN_HAS_IOS_HOST 1
#include "sdk/platform/ios/KViOS.h"
#endif

namespace KorvelSDK
{
namespace
{
// The field reader is ignored, so a component made this way starts with its default members
// whatever the scene data holds. NoteOverrides has to be called here, where T is still known; the
// caller receives only a Component pointer.
template <class T>
void RegisterPlain(const char* type)
{
    engine::ComponentRegistry::Register(type, [](base::FieldReader&) -> std::unique_ptr<engine::Component> {
        auto component = std::make_unique<T>();
        engine::SceneObject::NoteOverrides<T>(*component);
        return component;
    });
}
} // namespace

void RegisterPlatformComponents()
{
    RegisterPlain<KVEditor>("KVEditor");
    RegisterPlain<KVAndroid>("KVAndroid");
#ifdef SINKHAVEN_HAS_IOS_HOST
    // In builds for other targets this name stays unregistered.
    RegisterPlain<KViOS>("KViOS");
#endif
    RegisterPlain<KVDesktopSimulation>("KVDesktopSimulation");
    RegisterPlain<KVOPPOMG>("KVOPPOMG");
    RegisterPlain<WeChatTouch>("WeChatTouch");
    RegisterPlain<WeChatInput>("WeChatInput");
}

void ShutdownPlatformServices()
{
    WeChatSaveToAlbum::Shutdown();
    WeChatUtil::Shutdown();
    KSUtil::Shutdown();
    TTUtil::Shutdown();
}

} // namespace KorvelSDK
