#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// A page of the user interface (main menu, in-game, persistent overlay, finish, level complete, store,
/// game over): a scene object below the page controller's canvas, shown and hidden by the controller.
///
/// A hidden page's object is inactive. Showing activates it and calls PlayShowAnimation; hiding calls
/// PlayHideAnimation and deactivates the object once the page reports itself closed. A page's
/// animations must end by telling the controller: UIController::OnPageOpened(this) and
/// UIController::OnPageClosed(this). The defaults do so at once.
class UIPage : public engine::Component
{
public:
    /// Called once by UIController::InitPages, while the page is hidden.
    virtual void Initialise() {}
    /// Plays the page's entrance; see the class comment for what it must end with.
    virtual void PlayShowAnimation();
    /// Plays the page's exit; see the class comment for what it must end with.
    virtual void PlayHideAnimation();

    /// True from ShowPage until HidePage (while its entrance plays too).
    bool IsPageDisplayed() const { return displayed; }

    /// Nothing is authored on a plain page.
    static void ReadFields(UIPage&, base::FieldReader&) {}

private:
    friend class UIController;
    bool displayed = false;
};

} // namespace gamekit
