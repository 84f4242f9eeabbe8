/*
 * Holds the one event behind the game's records and raises it with a name and JSON fields.
 */
#include "game/flow/GameEvents.h"

namespace game
{

engine::Event<const std::string&, const GameEvents::Fields&>& GameEvents::OnEvent()
{
    static engine::Event<const std::string&, const Fields&> event;
    return event;
}

void GameEvents::Raise(std::string_view type, Fields fields)
{
    auto& event = OnEvent();
    if (event.SubscriberCount() == 0)
    {
        return;
    }
    // A null value becomes an empty object, so subscribers get an object to read.
    if (fields.is_null())
    {
        fields = Fields::object();
    }
    event.Invoke(std::string(type), fields);
}

} // namespace game
