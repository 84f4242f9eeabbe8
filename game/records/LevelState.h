#pragma once

#include <string_view>

namespace game
{

/// Where one level stands in the flow from the menu to the reward.
enum class LevelState
{
    /// Main menu shown, timer full and paused, waiting for the first touch of the joystick.
    Menu,
    /// The player is playing: the hole moves, props are swallowed, the timer counts.
    Playing,
    /// The countdown ran out for the first time: the revive panel is offered.
    ReviveOffer,
    /// Time is up for good; the finish follows.
    Lost,
    /// Every prop was swallowed; the finish follows.
    Won,
    /// The finish scene is on: the swallowed props are served.
    Finish,
    /// The level-complete page shows the reward.
    Complete,
};

/// The state's name as the event log and tests write it ("ReviveOffer").
constexpr std::string_view LevelStateName(LevelState state)
{
    switch (state)
    {
    case LevelState::Menu:
        return "Menu";
    case LevelState::Playing:
        return "Playing";
    case LevelState::ReviveOffer:
        return "ReviveOffer";
    case LevelState::Lost:
        return "Lost";
    case LevelState::Won:
        return "Won";
    case LevelState::Finish:
        return "Finish";
    case LevelState::Complete:
        return "Complete";
    }
    return "Menu";
}

} // namespace game
