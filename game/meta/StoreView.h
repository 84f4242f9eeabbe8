#pragma once

#include <functional>

#include "game/meta/TabData.h"

namespace game
{

/// What the store model asks of the store page: show the tabs with a click handler, mark the chosen
/// tab, redraw the products after a change, and open. The page that implements it is a component found
/// in the scene when the store starts; without one the model works unseen.
class StoreView
{
public:
    virtual ~StoreView() = default;

    /// Builds the tab buttons; a click on one calls `onTabClicked` with its tab.
    virtual void InitTabs(std::function<void(const TabData&)> onTabClicked) = 0;
    /// Shows the products of `tab`.
    virtual void SetSelectedTab(const TabData& tab) = 0;
    /// Redraws the products (unlocks, selection, video counts).
    virtual void InitStoreUI() = 0;
    /// Opens the store page.
    virtual void ShowStore() = 0;
};

} // namespace game
