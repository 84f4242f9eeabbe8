#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace game
{

/// The game's announcements of what happens in play: a level loaded, a prop eaten, the countdown
/// ending, a reward claimed. The flow, the level runtime and the upgrades raise them at the moment the
/// thing happens; the headless event log and the tests listen. Nothing in the game reacts to them.
class GameEvents
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    using Fields = nlohmann::ordered_json;

    /// Raised with the event's type ("prop_eaten") and its fields (an object, possibly empty).
    static engine::Event<const std::string&, const Fields&>& OnEvent();

    /// Announces one event; `fields` must be a JSON object (or null for none).
    static void Raise(std::string_view type, Fields fields = Fields::object());
};

} // namespace game
