/*
 * Keeps the currencies in one process-wide wallet and ties each to its saved record. Init attaches
 * the records and hands over the authored icons; the static operations then look up a currency by
 * type and change it through SetAmount. A change travels from the currency's own event through the
 * wallet's forwards to the event for any currency. When the save store is released the wallet lets
 * go of its records, and Init must run again.
 */
#include "gamekit/currency/CurrenciesController.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleIntSave.h"

namespace gamekit
{
namespace
{
struct Wallet
{
    std::array<Currency, CURRENCY_COUNT> currencies{Currency(CurrencyType::Money, {}),
                                                    Currency(CurrencyType::TempMoney, {}),
                                                    Currency(CurrencyType::Gems, {})};
    // Declared after the currencies because members are destroyed in reverse order: the
    // subscriptions end before the events they listen to.
    std::array<engine::Subscription, CURRENCY_COUNT> forwards;
    engine::Subscription released;
    bool initialised = false;

    Wallet()
    {
        // The attached records belong to the store, so each currency must drop its pointer when
        // the store lets them go. Clearing the flag makes IsInitialised report that the wallet is
        // detached.
        released = engine::Subscription(SaveController::OnReleased(),
                                        [this]
                                        {
                                            for (Currency& currency : currencies)
                                                currency.DetachSave();
                                            initialised = false;
                                        });
        // The forward fetches the shared event at the moment of each change instead of keeping a
        // reference, so it holds nothing that Shutdown could leave dangling.
        for (int i = 0; i < CURRENCY_COUNT; ++i)
            forwards[static_cast<std::size_t>(i)] = engine::Subscription(
                currencies[static_cast<std::size_t>(i)].OnCurrencyChanged,
                [](CurrencyType type, int difference)
                { CurrenciesController::OnAnyCurrencyChanged().Invoke(type, difference); });
    }
};

engine::ServiceSlot<Wallet> walletSlot;

Wallet& TheWallet() { return walletSlot.Get(); }

// An unknown type is logged and mapped to slot 0, so callers get a valid index, but their
// operation then acts on Money.
std::size_t IndexOf(CurrencyType type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= CURRENCY_COUNT)
    {
        base::Log::Error("CurrenciesController: unknown currency " + std::to_string(index) +
                           "; Money used");
        return 0;
    }
    return static_cast<std::size_t>(index);
}

int Saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

void CurrenciesController::Init()
{
    Wallet& wallet = TheWallet();
    for (Currency& currency : wallet.currencies)
        currency.AttachSave(
            SaveController::GetSaveObject<SimpleIntSave>(SaveName(currency.GetCurrencyType())));
    // Entries are applied in order, so if two name the same currency the later icon stays.
    for (const CurrencyData& data : currencies)
        GetCurrency(data.type).SetIconPath(data.icon);
    wallet.initialised = true;
}

bool CurrenciesController::IsInitialised()
{
    return TheWallet().initialised;
}

Currency& CurrenciesController::GetCurrency(CurrencyType type)
{
    return TheWallet().currencies[IndexOf(type)];
}

int CurrenciesController::Get(CurrencyType type)
{
    return GetCurrency(type).GetAmount();
}

bool CurrenciesController::HasAmount(CurrencyType type, int amount)
{
    return Get(type) >= amount;
}

void CurrenciesController::Add(CurrencyType type, int amount)
{
    Currency& currency = GetCurrency(type);
    // The sum is made in 64 bits because an int overflow is undefined: 2147483647 plus 5 becomes
    // 2147483652 and is then cut back to 2147483647.
    currency.SetAmount(Saturate(static_cast<long long>(currency.GetAmount()) + amount));
}

// Nothing stops at zero here: taking 5 from 3 passes -2 on to SetAmount. A negative amount adds.
void CurrenciesController::Subtract(CurrencyType type, int amount)
{
    Currency& currency = GetCurrency(type);
    currency.SetAmount(Saturate(static_cast<long long>(currency.GetAmount()) - amount));
}

void CurrenciesController::Set(CurrencyType type, int amount)
{
    GetCurrency(type).SetAmount(amount);
}

namespace
{
engine::ServiceSlot<engine::Event<CurrencyType, int>> onAnyCurrencyChangedSlot;
} // namespace

engine::Event<CurrencyType, int>& CurrenciesController::OnAnyCurrencyChanged() { return onAnyCurrencyChangedSlot.Get(); }

std::string CurrenciesController::FormatAmount(int amount)
{
    // Widened first because the magnitude of the lowest int does not fit in an int.
    const long long value = amount;
    const long long magnitude = std::llabs(value);
    // Built by appending: GCC 12 warns falsely about "text" + std::string at -O3.
    std::string text = value < 0 ? "-" : "";
    if (magnitude < 1000)
        return text += std::to_string(magnitude);
    // Ordered from largest to smallest, so the first unit not above the magnitude is the right
    // one.
    static constexpr std::array<std::pair<long long, const char*>, 3> units{
        {{1000000000LL, "B"}, {1000000LL, "M"}, {1000LL, "K"}}};
    for (const auto& [unit, suffix] : units)
    {
        if (magnitude < unit)
            continue;
        // Whole-number division cuts the rest: 1590 gives 15 tenths and "1.5K", 999999 gives 9999
        // and "999.9K", and 2000000 gives 20, whose zero decimal is left out, so "2M".
        const long long tenths = magnitude * 10 / unit;
        text += std::to_string(tenths / 10);
        if (tenths % 10 != 0)
            text += '.' + std::to_string(tenths % 10);
        return text += suffix;
    }
    return text += std::to_string(magnitude);
}

std::string CurrenciesController::SaveName(CurrencyType type)
{
    // This text is the key of the saved record, so a changed name would make Init attach a
    // different record.
    return std::string("Currency: ") + CurrencyName(type);
}

void CurrenciesController::ReadFields(CurrenciesController& controller, base::FieldReader& fields)
{
    const std::size_t count = fields.ArraySize("currencies", false);
    base::FieldReader list = fields.Child("currencies");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader entry = list.Element(i);
        const std::string name = entry.RequiredString("type");
        CurrencyData data;
        bool known = false;
        // The name must match exactly, capitals included. An entry that matches none is reported
        // and skipped, and the rest are still read.
        for (int t = 0; t < CURRENCY_COUNT; ++t)
            if (name == CurrencyName(static_cast<CurrencyType>(t)))
            {
                data.type = static_cast<CurrencyType>(t);
                known = true;
            }
        if (!known)
        {
            entry.Fail("type", "unknown currency \"" + name + "\"");
            continue;
        }
        data.icon = entry.String("icon", "");
        controller.currencies.push_back(std::move(data));
    }
}

void CurrenciesController::Shutdown()
{
    // The wallet goes first because its forwards raise the event in the other slot; in the reverse
    // order a late change would create that event anew.
    walletSlot.Shutdown();
    onAnyCurrencyChangedSlot.Shutdown();
}

} // namespace gamekit
