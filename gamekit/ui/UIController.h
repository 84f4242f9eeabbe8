#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/ui/UIPage.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// The page controller: a component on the root of the user interface that finds the pages below it
/// (UIPage components, by type) and shows and hides them. Hiding takes an optional continuation that
/// runs once the page has closed, so flows can chain pages:
///
///     UIController::HidePage<UIMainMenu>([] { UIController::ShowPage<UIGame>(); });
///
/// The operations are static and act on the scene's page controller (the last one created).
class UIController : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// The scene's page controller, or null.
    static UIController* Instance();

    /// Finds every page below this object (inactive ones too) and hides them all.
    void Init();
    /// Calls every page's Initialise in hierarchy order.
    void InitPages();

    /// The page of this type, or null (logged).
    template <class T> static T* GetPage()
    {
        for (UIPage* page : Pages())
            if (auto* typed = dynamic_cast<T*>(page))
                return typed;
        LogMissing(typeid(T).name());
        return nullptr;
    }
    template <class T> static void ShowPage()
    {
        if (T* page = GetPage<T>())
            ShowPage(page);
    }
    template <class T> static void HidePage(std::function<void()> onClosed = {})
    {
        if (T* page = GetPage<T>())
            HidePage(page, std::move(onClosed));
    }
    template <class T> static bool IsPageDisplayed()
    {
        const T* page = GetPage<T>();
        return page && page->IsPageDisplayed();
    }

    /// Shows a page: activates it and plays its entrance. Nothing when it is displayed already.
    static void ShowPage(UIPage* page);
    /// Hides a page; `onClosed` runs when it has closed (at once when it is hidden already).
    static void HidePage(UIPage* page, std::function<void()> onClosed = {});

    /// The page's entrance is over (called by the page).
    static void OnPageOpened(UIPage* page);
    /// The page's exit is over (called by the page): its object is deactivated unless it was shown
    /// again meanwhile, and the continuations waiting for it run.
    static void OnPageClosed(UIPage* page);

    /// Raised when a page has opened, and when a page has closed.
    static engine::Event<UIPage*>& PageOpened();
    static engine::Event<UIPage*>& PageClosed();

    /// Every page found by Init, in hierarchy order.
    static std::vector<UIPage*> Pages();

    /// Nothing is authored on the component.
    static void ReadFields(UIController&, base::FieldReader&) {}

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Waiting
    {
        engine::Ref<UIPage> page;
        std::function<void()> onClosed;
    };
    static void LogMissing(const char* typeName);

    std::vector<engine::Ref<UIPage>> pages;
    std::vector<Waiting> waiting;
};

} // namespace gamekit
