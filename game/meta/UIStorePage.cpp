/*
 * Draws the store from the state held by StoreController and passes the player's clicks on.
 * Initialise makes the tile pool, InitTabs binds the tab widgets, and PlayShowAnimation slides the
 * panel in and draws the tab on view. Every full redraw goes through InitStoreUI, which returns
 * the tiles, rebuilds the preview, refills the grid and ends in UpdateCurrentPage for prices,
 * colours and scrolling. Widgets are looked up by path once in OnCreate and may be null, so they
 * are tested before use. The tile pool and the panel's rest height are static, shared by all
 * instances, and must be set by Initialise before the first showing.
 */
#include "game/meta/UIStorePage.h"

#include <algorithm>
#include <string>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/currency/Currency.h"
#include "gamekit/pool/PoolManager.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "sdk/core/KVSDKManager.h"
#include "game/records/LevelContext.h"
#include "game/records/GameTexts.h"
#include "game/meta/UIMainMenu.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/ProductData.h"
#include "game/meta/StoreController.h"
#include "game/meta/StorePreview3D.h"
#include "game/meta/TabData.h"
#include "game/meta/UIStoreItemsGrid.h"
#include "game/meta/UIStoreTab.h"

namespace game
{
namespace
{
// The panel of the tab named "Noob" takes this colour; every other tab's is white.
const glm::vec4 NOOB_PANEL_COLOR{0.27058825f, 0.3372549f, 0.60784316f, 1.0f};
constexpr const char* NOOB_TAB_NAME = "Noob";
constexpr float FADE_SECONDS = 0.3f;
// The panel goes this far above its rest height before settling. Showing uses PANEL_RISE and then
// PANEL_SETTLE, hiding the same two in reverse, so each takes 0.6 seconds.
constexpr float PANEL_OVERSHOOT = 100.0f;
constexpr float PANEL_RISE = 0.4f;
constexpr float PANEL_SETTLE = 0.2f;
constexpr float POP_SECONDS = 0.3f;
constexpr int TILE_POOL_SIZE = 10;

engine::SceneObject* OwnerOf(engine::Component* component)
{
    return component != nullptr ? &component->GetSceneObject() : nullptr;
}

// Accepts null, so a part absent from the scene needs no test at the call.
void SetActive(engine::Component* component, bool active)
{
    if (engine::SceneObject* object = OwnerOf(component))
    {
        object->SetActive(active);
    }
}

gamekit::Currency& Gems()
{
    return gamekit::CurrenciesController::GetCurrency(gamekit::CurrencyType::Gems);
}
} // namespace

gamekit::Pool* UIStorePage::storeItemPool = nullptr;
float UIStorePage::startedStorePanelRectPositionY = 0.0f;

// The page's current path is passed as the second argument, so the default set in the header is
// what the reader starts from.
void UIStorePage::ReadFields(UIStorePage& page, base::FieldReader& fields)
{
    page.storeItemObject = fields.String("storeItemObject", page.storeItemObject);
}

void UIStorePage::OnCreate()
{
    engine::SceneObject& root = GetSceneObject();
    storeAnimatedPanelRect = engine::SceneLookup::Component<engine::UiRect>(root, "Panel");
    storePanelBackground = engine::SceneLookup::Component<engine::UiImage>(root, "Panel");
    if (engine::SceneObject* tabRow = engine::SceneLookup::Child(root, "Panel/Tabs"))
    {
        tabs = tabRow->GetComponentsInChildren<UIStoreTab>(true);
    }
    previewCanvasGroup = engine::SceneLookup::Component<engine::CanvasGroup>(root, "Panel/Preview");
    backgroundImage = engine::SceneLookup::Component<engine::UiImage>(root, "Panel/Preview/Background");
    previewImage = engine::SceneLookup::Component<engine::UiImage>(root, "Panel/Preview/Picture");
    previewRawImage = engine::SceneLookup::Component<engine::RawImage>(root, "Panel/Preview/Live");
    closeButton = engine::SceneLookup::Child(root, "Panel/CloseButton");
    coinsPanel = engine::SceneLookup::Child(root, "Panel/Coins");
    coinsText = engine::SceneLookup::Component<engine::Label>(root, "Panel/Coins/Text");
    coinsPanelCurrencyImage = engine::SceneLookup::Component<engine::UiImage>(root, "Panel/Coins/Currency");
    coinsForAdsText = engine::SceneLookup::Component<engine::Label>(root, "Panel/CoinsForAds/Text");
    coinsForAdsCurrencyImage = engine::SceneLookup::Component<engine::UiImage>(root, "Panel/CoinsForAds/Currency");
    productsScroll = engine::SceneLookup::Component<engine::ScrollView>(root, "Panel/Products");
    scrollbarVertical = engine::SceneLookup::Child(root, "Panel/Products/Scrollbar");
    scrollFadeImage = engine::SceneLookup::Component<engine::UiImage>(root, "Panel/Products/Fade");
    storeGrid = engine::SceneLookup::Component<UIStoreItemsGrid>(root, "Panel/Products/Content");

    // Ties a button found by path to an action. The subscription goes into buttonClicks, a member,
    // so that it outlives OnCreate; a path without a button is passed over.
    const auto bind = [this, &root](const char* path, std::function<void()> action) {
        if (auto* button = engine::SceneLookup::Component<engine::Button>(root, path))
        {
            buttonClicks.emplace_back(button->onClick, std::move(action));
        }
    };
    bind("Panel/CloseButton", [this] { CloseButton(); });
    bind("Panel/CoinsForAds", [this] { GetCoinsForAdsButton(); });
}

void UIStorePage::OnDestroy()
{
    // Both handlers capture this page, so they are let go before it is gone.
    coinsSubscription.Reset();
    languageChange.Reset();
    if (storeItemPool != nullptr)
    {
        gamekit::PoolManager::DestroyPool(STORE_ITEM_POOL_NAME);
        // The pointer is static and outlives the page; the grid tests it for null, so it must not
        // keep pointing at the destroyed pool.
        storeItemPool = nullptr;
    }
}

void UIStorePage::Initialise()
{
    if (storeAnimatedPanelRect != nullptr)
    {
        // Read here, before an animation has moved the panel: both animations compute their path
        // from this height, not from wherever the panel happens to be.
        startedStorePanelRectPositionY = storeAnimatedPanelRect->GetAnchoredPosition().y;
    }
    if (gamekit::PoolManager::HasPool(STORE_ITEM_POOL_NAME))
    {
        // A store page made again (a new scene) starts its own pool.
        gamekit::PoolManager::DestroyPool(STORE_ITEM_POOL_NAME);
    }
    gamekit::Pool::Settings settings;
    settings.name = STORE_ITEM_POOL_NAME;
    settings.prefab = engine::Resources::LoadTemplate(storeItemObject);
    settings.size = TILE_POOL_SIZE;
    // The pool starts with ten tiles, and a tab may hold more products than that.
    settings.autoSizeIncrement = true;
    // Tiles wait below the grid's own object, or below the page when there is no grid.
    settings.container = OwnerOf(storeGrid) != nullptr ? OwnerOf(storeGrid) : &GetSceneObject();
    if (!settings.prefab)
    {
        base::Log::Error("UIStorePage.Initialise: no tile template \"" + storeItemObject + "\"; the store shows no products");
    }
    // The template is tested before settings is moved from. With no template the pool stays null,
    // and the grid then skips every product instead of failing.
    storeItemPool = settings.prefab ? gamekit::PoolManager::AddPool(std::move(settings)) : nullptr;
    ShowBalance();
    // The tabs' names, the video button's caption and the tiles' pictures are the language's own.
    languageChange = GameTexts::FollowLanguage([this] {
        ShowBalance();
        for (UIStoreTab* tab : tabs)
            if (tab != nullptr)
                tab->RefreshLabel();
        InitStoreUI();
    });
}

// Sets both captions and both currency icons together. The amount in the video button's caption
// comes from the same CoinsForAdsAmount that is paid out, so the two agree.
void UIStorePage::ShowBalance()
{
    if (coinsForAdsText != nullptr)
    {
        coinsForAdsText->SetText(GameTexts::Format("store_get_coins", {std::to_string(StoreController::CoinsForAdsAmount())}));
    }
    if (coinsText != nullptr)
    {
        coinsText->SetText(Gems().GetAmountFormatted());
    }
    for (engine::UiImage* image : {coinsPanelCurrencyImage, coinsForAdsCurrencyImage})
    {
        if (image != nullptr)
        {
            image->SetSprite(Gems().GetIcon());
        }
    }
}

// The main menu is hidden first, the reverse of CloseButton, which brings it back once the page
// has gone.
void UIStorePage::ShowStore()
{
    gamekit::UIController::HidePage<UIMainMenu>();
    gamekit::UIController::ShowPage(this);
}

void UIStorePage::PlayShowAnimation()
{
    if (previewCanvasGroup != nullptr)
    {
        // The preview starts from transparent at each showing, since hiding fades it to 0 and an
        // interrupted fade could leave it at a value in between.
        previewCanvasGroup->alpha = 0.0f;
        gamekit::Tween::DoAlpha(*previewCanvasGroup, 1.0f, FADE_SECONDS);
    }
    InitStoreUI();

    if (storeAnimatedPanelRect != nullptr)
    {
        engine::UiRect& panel = *storeAnimatedPanelRect;
        gamekit::Tween::KillTweensOf(storeAnimatedPanelRect);
        // Only y comes from the stored rest height; x is kept as it is, so the slide is purely
        // vertical.
        const glm::vec2 rest(panel.GetAnchoredPosition().x, startedStorePanelRectPositionY);
        panel.SetAnchoredPosition(glm::vec2(rest.x, PANEL_BOTTOM_OFFSET_Y));
        // With a rest height of 0 the panel goes from -2000 to 100 in 0.4 seconds and back to 0 in
        // 0.2. The page is reported open only when this ends.
        gamekit::Tween::Sequence()
            .Append(gamekit::Tween::DoAnchoredPosition(panel, rest + glm::vec2(0.0f, PANEL_OVERSHOOT), PANEL_RISE)
                        .SetEasing(gamekit::Ease::SineInOut))
            .Append(gamekit::Tween::DoAnchoredPosition(panel, rest, PANEL_SETTLE).SetEasing(gamekit::Ease::SineInOut))
            .AppendCallback([this] { gamekit::UIController::OnPageOpened(this); })
            .SetTarget(this);
    }
    else
    {
        // With no panel there is no sequence to wait for, so the controller is told at once;
        // otherwise it would never hear that the page opened.
        gamekit::UIController::OnPageOpened(this);
    }
    for (engine::SceneObject* popping : {closeButton, coinsPanel})
    {
        if (popping != nullptr)
        {
            gamekit::Tween::KillTweensOf(popping);
            // Set to zero before the tween, so the button and the balance grow from nothing
            // whatever scale an earlier animation left.
            popping->GetTransform().SetLocalScale(glm::vec3(0.0f));
            gamekit::Tween::DoScale(popping->GetTransform(), 1.0f, POP_SECONDS).SetEasing(gamekit::Ease::SineOut);
        }
    }
    // Held only while the page is shown: made again at each showing and dropped in
    // PlayHideAnimation. Changes missed in between are caught up by the ShowBalance call that
    // follows.
    coinsSubscription = engine::Subscription(Gems().OnCurrencyChanged, [this](gamekit::CurrencyType, int) {
        if (coinsText != nullptr)
        {
            coinsText->SetText(Gems().GetAmountFormatted());
        }
    });
    ShowBalance();
}

void UIStorePage::PlayHideAnimation()
{
    KorvelSDK::KVSDKManager::Instance().ShowInsterByOther(LevelContext::Get().LevelId(), nullptr, "");
    // One banner request: asking twice in a row only counts the same banner twice.
    KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f});

    coinsSubscription.Reset();
    for (engine::SceneObject* popping : {closeButton, coinsPanel})
    {
        if (popping != nullptr)
        {
            gamekit::Tween::KillTweensOf(popping);
            gamekit::Tween::DoScale(popping->GetTransform(), 0.0f, POP_SECONDS).SetEasing(gamekit::Ease::SineIn);
        }
    }
    // The live stage goes at the start of the slide, not at its end, so it is not kept for a page
    // on its way out.
    DestroyPreview();
    if (previewCanvasGroup != nullptr)
    {
        gamekit::Tween::DoAlpha(*previewCanvasGroup, 0.0f, FADE_SECONDS);
    }
    if (storeAnimatedPanelRect != nullptr)
    {
        engine::UiRect& panel = *storeAnimatedPanelRect;
        gamekit::Tween::KillTweensOf(storeAnimatedPanelRect);
        const glm::vec2 rest(panel.GetAnchoredPosition().x, startedStorePanelRectPositionY);
        // The way in, reversed: from a rest height of 0 up to 100 in 0.2 seconds, then down to
        // -2000 in 0.4. The page counts as closed only after the last step.
        gamekit::Tween::Sequence()
            .Append(gamekit::Tween::DoAnchoredPosition(panel, rest + glm::vec2(0.0f, PANEL_OVERSHOOT), PANEL_SETTLE)
                        .SetEasing(gamekit::Ease::SineInOut))
            .Append(gamekit::Tween::DoAnchoredPosition(panel, glm::vec2(rest.x, PANEL_BOTTOM_OFFSET_Y), PANEL_RISE)
                        .SetEasing(gamekit::Ease::SineInOut))
            .AppendCallback([this] { gamekit::UIController::OnPageClosed(this); })
            .SetTarget(this);
    }
    else
    {
        gamekit::UIController::OnPageClosed(this);
    }
}

void UIStorePage::InitTabs(std::function<void(const TabData&)> onTabClicked)
{
    // Kept as a member, and each widget in use is given it as its click action.
    tabHandler = std::move(onTabClicked);
    const int count = StoreController::TabsCount();
    if (static_cast<int>(tabs.size()) < count)
    {
        // Tabs beyond the last widget get no button; the others are still set up.
        base::Log::Error("[Store Module] Not enough tabs in store page ui");
    }
    tabsDictionary.clear();
    for (std::size_t i = 0; i < tabs.size(); ++i)
    {
        const bool used = static_cast<int>(i) < count;
        // With 5 widgets and 3 tabs, widgets 0 to 2 are bound and widgets 3 and 4 are switched
        // off.
        tabs[i]->GetSceneObject().SetActive(used);
        if (used)
        {
            const TabData& tab = StoreController::GetTab(static_cast<int>(i));
            tabs[i]->Init(tab, tabHandler);
            tabsDictionary[&tab] = tabs[i];
        }
    }
    MarkTabs();
}

void UIStorePage::MarkTabs()
{
    const TabData* current = StoreController::SelectedTabData();
    for (UIStoreTab* tab : tabs)
    {
        // The null test matters when no tab is selected: a widget without data would otherwise
        // equal the null current tab and be marked.
        tab->SetSelectedStatus(tab->Data() != nullptr && tab->Data() == current);
    }
}

// Marks the widgets from the argument, but InitStoreUI draws whatever StoreController reports as
// selected, so the controller's selection must already be this tab when it calls. On a hidden page
// only the marks change.
void UIStorePage::SetSelectedTab(const TabData& tab)
{
    for (UIStoreTab* widget : tabs)
    {
        widget->SetSelectedStatus(widget->Data() == &tab);
    }
    InitStoreUI();
}

StorePreview3D* UIStorePage::Preview3D() const
{
    // Looked up through the reference at each call, so the answer is null once the stage has been
    // released.
    engine::SceneObject* stage = storePreview3D.Get();
    return stage != nullptr ? stage->GetComponent<StorePreview3D>() : nullptr;
}

void UIStorePage::DestroyPreview()
{
    if (previewRawImage != nullptr)
    {
        // The picture lets go of the texture first, because the texture comes from the stage
        // destroyed next.
        previewRawImage->SetTexture(nullptr);
    }
    if (engine::SceneObject* stage = storePreview3D.Get())
    {
        engine::SceneObject::Destroy(stage);
    }
    storePreview3D.Reset();
}

void UIStorePage::InitStoreUI()
{
    // A hidden page draws nothing (a late video answer, a selection from elsewhere): showing it redraws.
    if (!IsPageDisplayed())
    {
        return;
    }
    const TabData* tab = StoreController::SelectedTabData();
    if (storeItemPool != nullptr)
    {
        // Done before the grid asks for tiles, so a redraw can reuse the ones on view instead of
        // needing a second set.
        storeItemPool->ReturnToPoolEverything();
    }
    if (tab == nullptr)
    {
        return;
    }
    // Can be null when the tab has no selected product; the uses below test for it.
    selectedProductData = StoreController::GetSelectedProductData(*tab);

    DestroyPreview();
    // The tab decides between the live model and the flat picture; exactly one of the two is
    // switched on, over a background that is on for both.
    const bool live = tab->previewType == PreviewType::Preview_3D;
    SetActive(previewRawImage, live);
    SetActive(backgroundImage, true);
    SetActive(previewImage, !live);
    if (live)
    {
        std::shared_ptr<const engine::ObjectTemplate> stageTemplate = engine::Resources::LoadTemplate(tab->previewStageObject);
        engine::SceneObject* stage = stageTemplate ? stageTemplate->Instantiate(nullptr) : nullptr;
        StorePreview3D* preview = stage != nullptr ? stage->GetComponent<StorePreview3D>() : nullptr;
        if (preview != nullptr)
        {
            // Stored only once the stage has proved to hold a StorePreview3D, so DestroyPreview
            // and Preview3D deal with usable stages. Init comes before the product is spawned and
            // the texture is taken.
            storePreview3D = stage;
            preview->Init();
            if (selectedProductData != nullptr)
            {
                preview->SpawnProduct(*selectedProductData);
            }
            if (previewRawImage != nullptr)
            {
                previewRawImage->SetTexture(preview->Texture());
            }
        }
        else
        {
            base::Log::Error("UIStorePage.InitStoreUI: \"" + tab->previewStageObject + "\" is no 3-D preview stage");
            if (stage != nullptr)
            {
                // The object was made but never stored, so DestroyPreview would not find it; it
                // has to be destroyed here.
                engine::SceneObject::Destroy(stage);
            }
        }
    }
    if (previewImage != nullptr && selectedProductData != nullptr)
    {
        const std::string& picture = selectedProductData->Preview2DSprite(gamekit::Settings::IsChinese());
        // The picture depends on the language, which is one reason a change of language redraws
        // the page. An empty path clears the sprite instead of loading.
        previewImage->SetSprite(picture.empty() ? nullptr : engine::Sprite::Load(picture));
    }
    if (backgroundImage != nullptr)
    {
        backgroundImage->color = tab->backgroundColor;
    }
    if (storeGrid != nullptr)
    {
        storeGrid->Init(StoreController::GetProducts(*tab),
                        selectedProductData != nullptr ? selectedProductData->uniqueId : std::string());
    }
    if (productsScroll != nullptr)
    {
        // A new set of products starts from its first row, not from where the last tab was left.
        productsScroll->ScrollToTop();
    }
    UpdateCurrentPage(true);
    MarkTabs();
}

void UIStorePage::UpdateCurrentPage(bool redrawStorePage)
{
    const TabData* tab = StoreController::SelectedTabData();
    // Cleared before the test for a tab, so with none selected the lists are empty rather than
    // left over from the last one.
    currentPageProducts.clear();
    lockedPageProducts.clear();
    if (tab == nullptr)
    {
        return;
    }
    currentPageProducts = StoreController::GetProducts(*tab);
    for (const ProductData* product : currentPageProducts)
    {
        // Dummies stay in the page's list and count towards scrolling, but are never listed as
        // locked.
        if (!product->isDummy && !StoreController::IsUnlocked(*product))
        {
            lockedPageProducts.push_back(product);
        }
    }
    if (redrawStorePage && storeGrid != nullptr)
    {
        const ProductData* selected = StoreController::GetSelectedProductData(*tab);
        // Touches only the tiles the grid already has: marks and prices change, while the set of
        // tiles stays as the last InitStoreUI made it.
        storeGrid->UpdateItems(selected != nullptr ? selected->uniqueId : std::string());
    }
    const glm::vec4 panelColor = tab->name == NOOB_TAB_NAME ? NOOB_PANEL_COLOR : glm::vec4(1.0f);
    if (storePanelBackground != nullptr)
    {
        storePanelBackground->color = panelColor;
    }
    if (scrollFadeImage != nullptr)
    {
        // The fade lies over the edge of the list, so it takes the panel's colour to blend into
        // it.
        scrollFadeImage->color = panelColor;
    }
    // Six products fill two rows of three and stay still; a seventh turns on the scroll view, its
    // bar and the fade together.
    const bool scrolls = currentPageProducts.size() > PRODUCTS_WITHOUT_SCROLL;
    if (productsScroll != nullptr)
    {
        productsScroll->SetEnabled(scrolls);
    }
    if (scrollbarVertical != nullptr)
    {
        scrollbarVertical->SetActive(scrolls);
    }
    SetActive(scrollFadeImage, scrolls);
}

bool UIStorePage::IsScrollEnabled() const
{
    return productsScroll != nullptr && productsScroll->IsEnabled();
}

std::string UIStorePage::CoinsText() const
{
    return coinsText != nullptr ? coinsText->GetText() : std::string();
}

void UIStorePage::GetCoinsForAdsButton()
{
    // One video at a time: a second click is ignored until one of the two callbacks below has
    // cleared the flag.
    if (videoPending || !IsPageDisplayed())
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    videoPending = true;
    // The answer may come after the page is destroyed, so the callbacks hold a reference they can
    // test, not a bare this.
    engine::Ref<engine::Component> self(this);
    KorvelSDK::KVSDKManager::Instance().ShowReward(
        [self] {
            if (auto* page = static_cast<UIStorePage*>(self.Get()))
            {
                page->OnCoinsVideoWatched();
            }
            else
            {
                // The page is gone, the video was watched all the same: its Gems are owed.
                gamekit::CurrenciesController::Add(gamekit::CurrencyType::Gems, StoreController::CoinsForAdsAmount());
            }
        },
        [self] {
            // The other outcome pays nothing and only frees the button for another try.
            if (auto* page = static_cast<UIStorePage*>(self.Get()))
            {
                page->videoPending = false;
            }
        });
}

void UIStorePage::OnCoinsVideoWatched()
{
    // Cleared before the test for a shown page, so a video that ends while the page is hidden does
    // not leave the button blocked.
    videoPending = false;
    // Paid now: the icons that fly to the balance are only the show, and a later burst of the same kind
    // takes them back without cancelling anything.
    gamekit::CurrenciesController::Add(gamekit::CurrencyType::Gems, StoreController::CoinsForAdsAmount());
    if (!IsPageDisplayed())
    {
        return;
    }
    // The new balance can make more products affordable, so every price is written again in its
    // matching colour.
    UpdateCurrentPage(true);
    engine::UiRect* from = coinsForAdsText != nullptr ? &coinsForAdsText->GetRect() : nullptr;
    engine::UiRect* to = coinsText != nullptr ? &coinsText->GetRect() : nullptr;
    // The icons need both a start and an end; without one the burst is skipped, and the payment
    // above stands.
    if (from != nullptr && to != nullptr)
    {
        CurrencyCloud::SpawnCurrency("Gems", *from, *to, COINS_FOR_ADS_ICONS, "", nullptr);
    }
}

void UIStorePage::CloseButton()
{
    // A click during or after closing does nothing once the page no longer counts as displayed, so
    // the menu is not asked for twice.
    if (!IsPageDisplayed())
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    // The menu is shown from the callback, not straight after the call, so it waits for the page's
    // slide out.
    gamekit::UIController::HidePage(this, [] { gamekit::UIController::ShowPage<UIMainMenu>(); });
}

// Forgets the pointer but destroys nothing; a pool still registered is found by its name and
// destroyed in the next Initialise.
void UIStorePage::Shutdown()
{
    storeItemPool = nullptr;
    startedStorePanelRectPositionY = 0.0f;
}

} // namespace game
