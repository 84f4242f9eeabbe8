#pragma once

#include "sdk/core/config/PurchasingConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// Store product lists of the developer panels; nothing reads them. Each field is a view onto the one live set `values`.
class PurchasingConfig : public KorvelFramework::SettingsSet<PurchasingConfigValues>
{
public:
    static inline std::vector<DataStruct::GoodsData>& Consumable = values.Consumable;
    static inline std::vector<DataStruct::GoodsData>& NonConsumable = values.NonConsumable;
    static inline std::vector<DataStruct::GoodsData>& Subscription = values.Subscription;
    static inline std::string& productIdprefix = values.productIdprefix;
};

} // namespace KorvelSDK
