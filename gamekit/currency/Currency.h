#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "gamekit/currency/CurrencyType.h"

namespace engine
{
class Sprite;
}

namespace gamekit
{

class SimpleIntSave;

/// One currency of the wallet: its amount (kept in the save-object store as "Currency: <Name>"),
/// its icon and the event that announces every change of the amount.
class Currency
{
public:
    Currency(CurrencyType type, std::string iconPath);

    CurrencyType GetCurrencyType() const { return type; }
    int GetAmount() const;
    /// Sets the amount; raises OnCurrencyChanged with the difference when it changed.
    void SetAmount(int amount);
    /// The amount as the wallet counters show it (see CurrenciesController::FormatAmount).
    std::string GetAmountFormatted() const;

    /// Sprite reference of the icon ("UI/Icons/Coin" or "UI/Atlases/Store#Coin"), as authored.
    const std::string& GetIconPath() const { return iconPath; }
    void SetIconPath(std::string path);
    /// The icon, loaded on first use; null when the currency has no icon.
    std::shared_ptr<engine::Sprite> GetIcon() const;

    /// Raised after every change with (currency, new amount − old amount).
    engine::Event<CurrencyType, int> OnCurrencyChanged;

    /// Keeps the amount in this saved record from now on (the wallet's Init does this).
    void AttachSave(SimpleIntSave& save);
    /// Lets go of the saved record (the store was released); the amount reads 0 until attached again.
    void DetachSave();

private:
    CurrencyType type;
    std::string iconPath;
    mutable std::shared_ptr<engine::Sprite> icon;
    SimpleIntSave* save = nullptr;
    int unsavedAmount = 0;
};

} // namespace gamekit
