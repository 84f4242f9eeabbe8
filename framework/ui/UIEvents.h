#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace KorvelFramework
{

/// The framework's announcements of what its screens do, for the headless event log and tests:
/// "dialog_opened" {path}, "dialog_closed" {path, result}, "alert" {kind, text} and
/// "alert_closed" {result} (a loading overlay's {kind "loading", result "hidden" or "timeout"}),
/// results by name. Nothing in the framework reacts to them.
class UIEvents
{
public:
    using Fields = nlohmann::ordered_json;

    /// Raised with the event's type and its fields (an object).
    static engine::Event<const std::string&, const Fields&>& OnEvent() { return onEvent; }
    /// Announces one event.
    static void Raise(std::string_view type, Fields fields = Fields::object());
    /// Drops every listener (the session that listened has ended).
    static void Shutdown() { onEvent.Clear(); }

private:
    static inline engine::Event<const std::string&, const Fields&> onEvent;
};

} // namespace KorvelFramework
