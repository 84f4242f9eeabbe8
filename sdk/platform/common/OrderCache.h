#pragma once

#include <string>
#include <vector>

#include "base/Result.h"
#include "sdk/core/records/GoodsData.h"

namespace KorvelSDK
{

/// The paid orders whose delivery was not reported yet, kept in the SDK store ("kv_cache_order_info",
/// mirrored into the cloud archive) as a JSON list of goods records, so a replenishment check after a
/// failed report, a kill or a new install finds them. Platforms that take payments themselves add an
/// order when it is paid and forget it when its delivery is reported.
class OrderCache
{
public:
    static constexpr const char* KEY = "kv_cache_order_info";

    /// The cached orders, oldest first; a failure when the stored text is not a list of goods.
    static base::Result<std::vector<DataStruct::GoodsData>> All();
    /// Keeps a paid order (once per order id).
    static void Add(const DataStruct::GoodsData& goods);
    /// Drops the order of that id; a damaged list is left as it is.
    static void Forget(const std::string& orderId);
};

} // namespace KorvelSDK
