#include "sdk/platform/PlatformComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "sdk/platform/KVDesktopSimulation.h"
#include "sdk/platform/KVEditor.h"

namespace KorvelSDK
{
namespace
{
template <class T>
void RegisterPlain(const char* type)
{
    engine::ComponentRegistry::Register(type, [](engine::FieldReader&) -> std::unique_ptr<engine::Component> {
        auto component = std::make_unique<T>();
        engine::SceneObject::NoteOverrides<T>(*component);
        return component;
    });
}
} // namespace

void RegisterPlatformComponents()
{
    RegisterPlain<KVEditor>("KVEditor");
    RegisterPlain<KVDesktopSimulation>("KVDesktopSimulation");
}

} // namespace KorvelSDK
