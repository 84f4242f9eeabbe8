/*
 * Reads and writes the amount through one switch: while a saved record is attached the amount
 * lives there, otherwise in a plain member. The change event is raised after the value is stored,
 * so listeners already read the new amount.
 */
#include "gamekit/currency/Currency.h"

#include <algorithm>
#include <climits>

#include "engine/ui/Sprite.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SimpleIntSave.h"

namespace gamekit
{

const char* CurrencyName(CurrencyType type)
{
    switch (type)
    {
    case CurrencyType::Money:
        return "Money";
    case CurrencyType::TempMoney:
        return "TempMoney";
    case CurrencyType::Gems:
        return "Gems";
    }
    return "Unknown";
}

Currency::Currency(CurrencyType currencyType, std::string icon)
    : type(currencyType), iconPath(std::move(icon))
{
}

int Currency::GetAmount() const
{
    return save ? save->value : unsavedAmount;
}

void Currency::SetAmount(int amount)
{
    const int old = GetAmount();
    if (save)
        save->value = amount;
    else
        unsavedAmount = amount;
    if (amount != old)
    {
        // Widened first because the difference of two ints can overflow: from -2000000000 to
        // 2000000000 it is 4000000000, which is reported as INT_MAX.
        const long long difference = static_cast<long long>(amount) - old;
        OnCurrencyChanged.Invoke(type, static_cast<int>(std::clamp<long long>(difference, INT_MIN, INT_MAX)));
    }
}

void Currency::SetIconPath(std::string path)
{
    if (path != iconPath)
        icon.reset();
    iconPath = std::move(path);
}

std::string Currency::GetAmountFormatted() const
{
    return CurrenciesController::FormatAmount(GetAmount());
}

std::shared_ptr<engine::Sprite> Currency::GetIcon() const
{
    if (!icon && !iconPath.empty())
        icon = engine::Sprite::Load(iconPath);
    return icon;
}

void Currency::AttachSave(SimpleIntSave& record)
{
    // The record is borrowed, not owned, so it must outlive the attachment. No event is raised,
    // even if the visible amount changes.
    save = &record;
}

void Currency::DetachSave()
{
    save = nullptr;
    unsavedAmount = 0;
}

} // namespace gamekit
