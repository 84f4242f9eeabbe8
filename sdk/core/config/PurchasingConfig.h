#pragma once

#include "sdk/core/config/PurchasingConfigValues.h"

namespace KorvelSDK
{

/// Store product lists of the developer panels; nothing reads them. Each field is a view onto the one live set `values`.
class PurchasingConfig
{
public:
    static inline PurchasingConfigValues values;

    static inline std::vector<DataStruct::GoodsData>& Consumable = values.Consumable;
    static inline std::vector<DataStruct::GoodsData>& NonConsumable = values.NonConsumable;
    static inline std::vector<DataStruct::GoodsData>& Subscription = values.Subscription;
    static inline std::string& productIdprefix = values.productIdprefix;

    /// Back to the built-in defaults.
    static void Reset() { values = PurchasingConfigValues{}; }
};

} // namespace KorvelSDK
