#include "sdk/platform/common/OrderCache.h"

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK
{
namespace
{
void Store(const std::vector<DataStruct::GoodsData>& orders)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DataStruct::GoodsData& goods : orders)
        list.push_back(DataStruct::WriteRecord(goods));
    StoragerManager::Instance().SetString(OrderCache::KEY, list.empty() ? "" : list.dump());
}
} // namespace

std::vector<DataStruct::GoodsData> OrderCache::All(std::string& error)
{
    const std::string text = StoragerManager::Instance().GetString(KEY, "");
    std::vector<DataStruct::GoodsData> orders;
    if (text.empty())
        return orders;
    const nlohmann::ordered_json json = base::JsonText::ParseOrDiscarded(text);
    if (!json.is_array())
    {
        error = std::string(KEY) + ": expected a list of goods";
        return orders;
    }
    for (const auto& element : json)
    {
        DataStruct::GoodsData goods;
        if (const auto read = DataStruct::ReadRecord(element, goods); !read)
        {
            error = std::string(KEY) + ": " + read.error;
            return {};
        }
        orders.push_back(std::move(goods));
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
