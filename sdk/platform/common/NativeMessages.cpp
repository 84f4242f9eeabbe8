/*
 * Carries a host message from the thread it arrives on to a component on a named scene object. The
 * strings move into the queued closure, so nothing of the caller's is needed later, and the target
 * is looked up only when that closure runs.
 */
#include "sdk/platform/common/NativeMessages.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/platform/common/NativeMessageReceiver.h"

namespace KorvelSDK
{

void NativeMessages::Post(std::string objectName, std::string methodName, std::string text)
{
    KorvelFramework::RoutineManager::ExecuteOnMainThread(
        [objectName = std::move(objectName), methodName = std::move(methodName), text = std::move(text)] {
            Deliver(objectName, methodName, text);
        });
}

void NativeMessages::Deliver(const std::string& objectName, const std::string& methodName, const std::string& text)
{
    // Without a current world the lookup is skipped, and the message ends in the same logged drop.
    engine::SceneObject* object = engine::World::Current() ? engine::SceneObject::Find(objectName) : nullptr;
    NativeMessageReceiver* receiver = object ? object->GetComponent<NativeMessageReceiver>() : nullptr;
    if (!receiver)
    {
        KorvelFramework::Utility::Debug::LogSDK("NativeMessages.Deliver.error = no receiver " + objectName + "." +
                                                methodName);
        return;
    }
    receiver->OnNativeMessage(methodName, text);
}

} // namespace KorvelSDK
