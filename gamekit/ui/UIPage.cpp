/*
 * Reports a page as opened or closed at once, with no animation.
 */
#include "gamekit/ui/UIPage.h"

#include "gamekit/ui/UIController.h"

namespace gamekit
{

void UIPage::PlayShowAnimation()
{
    UIController::OnPageOpened(this);
}

void UIPage::PlayHideAnimation()
{
    UIController::OnPageClosed(this);
}

} // namespace gamekit
