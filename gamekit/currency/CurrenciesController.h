#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gamekit/currency/Currency.h"
#include "gamekit/currency/CurrencyType.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// The currency wallet: Money, TempMoney and Gems, their amounts persisted through the save-object
/// store. The component sits on the game's script holder and carries the authored icons; the wallet
/// itself is one process-wide state reached through the static operations.
///
/// Amounts are whole numbers; Add and Subtract saturate at the 32-bit limits instead of wrapping.
/// Every change raises the currency's OnCurrencyChanged(currency, difference) and OnAnyCurrencyChanged.
class CurrenciesController : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// One authored currency entry.
    struct CurrencyData
    {
        CurrencyType type = CurrencyType::Money;
        std::string icon; ///< sprite reference (see engine::Sprite::Load)
    };
    /// The authored icons, one entry per currency that has one.
    std::vector<CurrencyData> currencies;

    /// Attaches every currency to its saved record ("Currency: Money", …) and takes the authored icons.
    /// Call after the save-object store's Init.
    void Init();
    static bool IsInitialised();

    /// The currency's live object (its amount, icon and change event); valid for the whole run.
    static Currency& GetCurrency(CurrencyType type);
    /// The amount held.
    static int Get(CurrencyType type);
    /// True when at least `amount` is held.
    static bool HasAmount(CurrencyType type, int amount);
    /// Adds (a negative amount takes away).
    static void Add(CurrencyType type, int amount);
    /// Takes away; the caller checks HasAmount first where the amount must not go below 0.
    static void Subtract(CurrencyType type, int amount);
    /// Sets the amount.
    static void Set(CurrencyType type, int amount);
    /// Raised after a change of any currency with (currency, difference).
    static engine::Event<CurrencyType, int>& OnAnyCurrencyChanged();

    /// The text of the wallet counters: whole numbers below 1000, then one decimal and K, M or B
    /// (1500 → "1.5K", 2000000 → "2M"), the decimal cut rather than rounded so a counter never shows
    /// more than is held.
    static std::string FormatAmount(int amount);
    /// The save name of a currency's amount ("Currency: Gems").
    static std::string SaveName(CurrencyType type);

    /// Reads "currencies": [{"type": "Gems", "icon": "UI/Icons/Gem"}, …].
    static void ReadFields(CurrenciesController& controller, base::FieldReader& fields);
};

} // namespace gamekit
