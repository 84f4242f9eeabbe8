/*
 * Keeps a list of orders as one JSON text under a single store key. Adding or forgetting an order
 * reads the whole list through All, changes it in memory and writes it back through Store, so two
 * such calls must not overlap.
 */
#include "sdk/platform/common/OrderCache.h"

#include "base/JsonText.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK
{
namespace
{
void Store(const std::vector<DataStruct::GoodsData>& orders)
{
    // An empty list is stored as an empty text, which All reads back as success with no orders.
    StoragerManager::Instance().SetString(OrderCache::KEY, orders.empty() ? "" : DataStruct::WriteList(orders).dump());
}
} // namespace

base::Result<std::vector<DataStruct::GoodsData>> OrderCache::All()
{
    using Orders = base::Result<std::vector<DataStruct::GoodsData>>;
    const std::string text = StoragerManager::Instance().GetString(KEY, "");
    std::vector<DataStruct::GoodsData> orders;
    if (text.empty())
        return Orders::Success(std::move(orders));
    if (const auto read = DataStruct::ReadList(base::JsonText::ParseOrDiscarded(text), orders); !read)
    {
        return Orders::Failure(std::string(KEY) + ": " + read.error);
    }
    return Orders::Success(std::move(orders));
}

void OrderCache::Add(const DataStruct::GoodsData& goods)
{
    std::vector<DataStruct::GoodsData> orders = All().value.value_or(std::vector<DataStruct::GoodsData>{});
    // The first record for an id wins: adding the same id again with other details changes
    // nothing.
    for (const DataStruct::GoodsData& kept : orders)
        if (kept.orderId == goods.orderId)
            return;
    orders.push_back(goods);
    Store(orders);
}

void OrderCache::Forget(const std::string& orderId)
{
    base::Result<std::vector<DataStruct::GoodsData>> cached = All();
    if (!cached)
        return;
    std::vector<DataStruct::GoodsData>& orders = *cached.value;
    std::erase_if(orders, [&](const DataStruct::GoodsData& goods) { return goods.orderId == orderId; });
    Store(orders);
}

} // namespace KorvelSDK
