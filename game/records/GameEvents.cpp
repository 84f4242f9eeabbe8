/*
 * Passes game announcements to the subscribers of one shared event held in a service slot.
 */
#include "engine/core/ServiceSlot.h"
#include "game/records/GameEvents.h"

namespace game
{

namespace
{
engine::ServiceSlot<engine::Event<const std::string&, const GameEvents::Fields&>> onEventSlot;
} // namespace

engine::Event<const std::string&, const GameEvents::Fields&>& GameEvents::OnEvent() { return onEventSlot.Get(); }

void GameEvents::Raise(std::string_view type, Fields fields)
{
    auto& event = OnEvent();
    // With nobody listening, the type string is not built at all.
    if (event.SubscriberCount() == 0)
    {
        return;
    }
    // Listeners can then rely on an object even when the caller passed null.
    if (fields.is_null())
    {
        fields = Fields::object();
    }
    event.Invoke(std::string(type), fields);
}

void GameEvents::Shutdown() { onEventSlot.Shutdown(); }

} // namespace game
