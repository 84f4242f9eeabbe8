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
    StoragerManager::Instance().SetString(OrderCache::KEY, orders.empty() ? "" : DataStruct::WriteList(orders).dump());
}
} // namespace

std::vector<DataStruct::GoodsData> OrderCache::All(std::string& error)
{
    const std::string text = StoragerManager::Instance().GetString(KEY, "");
    std::vector<DataStruct::GoodsData> orders;
    if (text.empty())
        return orders;
    if (const auto read = DataStruct::ReadList(base::JsonText::ParseOrDiscarded(text), orders); !read)
    {
        error = std::string(KEY) + ": " + read.error;
        return {};
    }
    return orders;
}

void OrderCache::Add(const DataStruct::GoodsData& goods)
{
    std::string error;
    std::vector<DataStruct::GoodsData> orders = All(error);
    for (const DataStruct::GoodsData& kept : orders)
        if (kept.orderId == goods.orderId)
            return;
    orders.push_back(goods);
    Store(orders);
}

void OrderCache::Forget(const std::string& orderId)
{
    std::string error;
    std::vector<DataStruct::GoodsData> orders = All(error);
    if (!error.empty())
        return;
    std::erase_if(orders, [&](const DataStruct::GoodsData& goods) { return goods.orderId == orderId; });
    Store(orders);
}

} // namespace KorvelSDK
