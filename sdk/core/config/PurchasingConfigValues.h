#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of PurchasingConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct PurchasingConfigValues
{
    std::vector<DataStruct::GoodsData> Consumable;
    std::vector<DataStruct::GoodsData> NonConsumable;
    std::vector<DataStruct::GoodsData> Subscription;
    std::string productIdprefix;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("Consumable", self.Consumable);
        fields("NonConsumable", self.NonConsumable);
        fields("Subscription", self.Subscription);
        fields("productIdprefix", self.productIdprefix);
    }
};

} // namespace KorvelSDK
