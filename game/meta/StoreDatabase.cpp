/*
 * Answers lookups over the catalogue and builds it from JSON. Load parses the text and passes the
 * document to FromJson, which reads the tabs first, then the products that refer to them by index,
 * and last checks rules that span both. Problems are collected in one FieldReader; the loops stop
 * once it has failed, and the half-filled store is then discarded in favour of its error. The
 * lookups are plain scans in authored order, and that order matters because it decides which
 * product is a type's default.
 */
#include "game/meta/StoreDatabase.h"

#include <cassert>
#include <set>
#include <string>

#include "game/records/PriceLimits.h"

namespace game
{

// The pointers lead into `products`, so they hold only while that vector is neither changed nor
// destroyed.
std::vector<const ProductData*> StoreDatabase::ProductsOfTab(int32_t tabId) const
{
    std::vector<const ProductData*> result;
    for (const ProductData& product : products)
    {
        if (product.tabId == tabId)
        {
            result.push_back(&product);
        }
    }
    return result;
}

const ProductData* StoreDatabase::FindProduct(std::string_view uniqueId) const
{
    for (const ProductData& product : products)
    {
        if (product.uniqueId == uniqueId)
        {
            return &product;
        }
    }
    return nullptr;
}

// Authored order decides the answer, so moving a tab ahead of another of its type changes the
// type's default product.
const TabData* StoreDatabase::FirstTabOf(TabType type) const
{
    for (const TabData& tab : tabs)
    {
        if (tab.type == type)
        {
            return &tab;
        }
    }
    return nullptr;
}

const ProductData& StoreDatabase::DefaultProduct(TabType type) const
{
    const TabData* tab = FirstTabOf(type);
    assert(tab != nullptr);
    // A tab has no number of its own; its distance from the start of `tabs` is the id products
    // use. The third tab gives 2.
    const std::vector<const ProductData*> list = ProductsOfTab(static_cast<int32_t>(tab - tabs.data()));
    assert(!list.empty());
    return *list.front();
}

base::Result<StoreDatabase> StoreDatabase::Load(std::string_view text, std::string_view label)
{
    return base::ParseThenLoad<StoreDatabase>(text, label, [&](const base::Json& document) { return FromJson(document, label); });
}

base::Result<StoreDatabase> StoreDatabase::FromJson(const base::Json& document, std::string_view label)
{
    base::FieldReader reader(label);
    StoreDatabase store;
    std::set<std::string> tabIds;
    const base::Json* tabs = reader.ReadArray(document, "", "tabs", 1);
    for (std::size_t i = 0; tabs != nullptr && i < tabs->size() && !reader.Failed(); ++i)
    {
        const std::string field = base::FieldReader::Element("tabs", i);
        TabData tab;
        // The id is recorded only when the tab was read successfully. The insert reports false for
        // an id already present, which marks a duplicate.
        if (TabData::Read(reader, (*tabs)[i], field, tab) && !tabIds.insert(tab.uniqueId).second)
        {
            reader.Fail(base::FieldReader::Field(field, "uniqueId"), "\"" + tab.uniqueId + "\" is used by an earlier tab");
        }
        store.tabs.push_back(std::move(tab));
    }
    std::set<std::string> productIds;
    std::set<int32_t> productNumbers;
    const base::Json* products = reader.ReadArray(document, "", "products", 1);
    for (std::size_t i = 0; products != nullptr && i < products->size() && !reader.Failed(); ++i)
    {
        const std::string field = base::FieldReader::Element("products", i);
        ProductData product;
        if (!ProductData::Read(reader, (*products)[i], field, product))
        {
            break;
        }
        // The tests are chained so that a product reports one problem at most, and its number is
        // recorded only once its unique id proved new.
        if (!productIds.insert(product.uniqueId).second)
        {
            reader.Fail(base::FieldReader::Field(field, "uniqueId"),
                        "\"" + product.uniqueId + "\" is used by an earlier product");
        }
        else if (!productNumbers.insert(product.id).second)
        {
            reader.Fail(base::FieldReader::Field(field, "id"), std::to_string(product.id) + " is used by an earlier product");
        }
        else if (product.tabId >= static_cast<int32_t>(store.tabs.size()))
        {
            reader.Fail(base::FieldReader::Field(field, "tabId"), "tab " + std::to_string(product.tabId) +
                                                             " does not exist (" + std::to_string(store.tabs.size()) +
                                                             " tabs)");
        }
        store.products.push_back(std::move(product));
    }
    reader.ReadInt(document, "", "coinsForAdsAmount", store.coinsForAdsAmount, 0, PriceLimits::MAX_PRICE);

    // The rules across tabs and products make sense only on complete lists, so they are skipped
    // after any earlier failure.
    if (!reader.Failed() && store.FirstTabOf(TabType::Skins) == nullptr)
    {
        reader.Fail("tabs", "no tab of type Skins: the hole has nothing to wear");
    }
    for (std::size_t t = 0; t < store.tabs.size() && !reader.Failed(); ++t)
    {
        // Must stay a reference: the test below compares addresses, and a copy would match no tab.
        const TabData& tab = store.tabs[t];
        // Only the first tab of each type supplies a default. If tabs 0 and 1 are both Skins,
        // FirstTabOf returns tab 0 for either, so tab 1 is skipped and may be empty or start with
        // a placeholder.
        if (store.FirstTabOf(tab.type) != &tab)
        {
            continue;
        }
        // The model falls back to this product and always owns it, so it must be a real skin.
        const std::vector<const ProductData*> list = store.ProductsOfTab(static_cast<int32_t>(t));
        const std::string field = base::FieldReader::Element("tabs", t);
        if (list.empty())
        {
            reader.Fail(field, "the first tab of type " + std::string(TabTypeName(tab.type)) + " has no products");
        }
        else if (list.front()->isDummy || !list.front()->skinObject)
        {
            reader.Fail(field, "the first product of the first " + std::string(TabTypeName(tab.type)) +
                                   " tab (\"" + list.front()->uniqueId + "\") must be a real skin, not a placeholder");
        }
    }
    if (reader.Failed())
    {
        return base::Result<StoreDatabase>::Failure(reader.Error());
    }
    return base::Result<StoreDatabase>::Success(std::move(store));
}

} // namespace game
