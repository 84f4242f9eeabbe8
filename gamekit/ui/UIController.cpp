/*
 * Collects the scene's pages, shows and hides them, and tells listeners when they have opened or
 * closed. Init must fill the page list before InitPages or Pages can find anything. Hiding has two
 * halves: HidePage clears the flag, stores the continuation and starts the animation, and
 * OnPageClosed later deactivates the page and runs what was stored.
 */
#include "gamekit/ui/UIController.h"

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/SceneInstance.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{

UIController* UIController::Instance()
{
    return SceneInstance<UIController>::Get();
}

void UIController::OnCreate()
{
    SceneInstance<UIController>::Set(this);
    TweenSystem::Install(&GetSceneObject().GetWorld()); // before any page animation or button press
}

void UIController::OnDestroy()
{
    SceneInstance<UIController>::Clear(this);
}

void UIController::Init()
{
    pages.clear();
    for (UIPage* page : GetSceneObject().GetComponentsInChildren<UIPage>(true))
    {
        // Set directly instead of through HidePage, so pages start hidden with no animation and no
        // closed event.
        page->displayed = false;
        page->GetSceneObject().SetActive(false);
        pages.emplace_back(page);
    }
}

void UIController::InitPages()
{
    for (UIPage* page : Pages())
        page->Initialise();
}

std::vector<UIPage*> UIController::Pages()
{
    std::vector<UIPage*> live;
    // Gives an empty list when no controller exists, and skips pages destroyed since Init.
    if (const UIController* controller = Instance())
        for (const auto& page : controller->pages)
            if (page.IsAlive())
                live.push_back(page.Get());
    return live;
}

void UIController::LogMissing(const char* typeName)
{
    base::Log::Error(std::string("UIController: no page of type ") + typeName);
}

void UIController::ShowPage(UIPage* page)
{
    if (!page || page->displayed)
        return;
    // Set before activation so that code run by activating the page already sees it as displayed;
    // a repeated call returns above without replaying the animation.
    page->displayed = true;
    page->GetSceneObject().SetActive(true);
    page->PlayShowAnimation();
}

void UIController::HidePage(UIPage* page, std::function<void()> onClosed)
{
    if (!page)
        return;
    // The flag drops as soon as hiding starts, so a second call during the hide animation also
    // lands here and runs its continuation at once.
    if (!page->displayed)
    {
        if (onClosed)
            onClosed();
        return;
    }
    page->displayed = false;
    if (onClosed)
    {
        // Stored before the animation starts, because an animation that ends immediately could
        // report the close within that call.
        if (UIController* controller = Instance())
            controller->waiting.push_back({engine::Ref<UIPage>(page), std::move(onClosed)});
        else
            base::Log::Error("UIController.HidePage: no page controller; the continuation is dropped");
    }
    page->PlayHideAnimation();
}

void UIController::OnPageOpened(UIPage* page)
{
    if (page)
        PageOpened().Invoke(page);
}

void UIController::OnPageClosed(UIPage* page)
{
    if (!page)
        return;
    // A page shown again while its hide animation was playing has the flag set and stays active.
    if (!page->displayed)
        page->GetSceneObject().SetActive(false);
    std::vector<std::function<void()>> due;
    if (UIController* controller = Instance())
    {
        // Splits the waiting entries three ways: this page's continuations become due, those of
        // other live pages are kept, and those of destroyed pages are dropped.
        std::vector<Waiting> still;
        for (Waiting& entry : controller->waiting)
        {
            if (entry.page.Get() == page)
                due.push_back(std::move(entry.onClosed));
            else if (entry.page.IsAlive())
                still.push_back(std::move(entry));
        }
        controller->waiting = std::move(still);
    }
    PageClosed().Invoke(page);
    // Runs from a local list after the waiting list has been replaced, so an action may call
    // HidePage and add entries without disturbing this loop. Listeners of the closed event have
    // been told by then.
    for (const auto& action : due)
        action();
}

namespace
{
engine::ServiceSlot<engine::Event<UIPage*>> pageOpenedSlot;
} // namespace

engine::Event<UIPage*>& UIController::PageOpened() { return pageOpenedSlot.Get(); }

namespace
{
engine::ServiceSlot<engine::Event<UIPage*>> pageClosedSlot;
} // namespace

engine::Event<UIPage*>& UIController::PageClosed() { return pageClosedSlot.Get(); }

void UIController::Shutdown()
{
    pageOpenedSlot.Shutdown();
    pageClosedSlot.Shutdown();
}

} // namespace gamekit
