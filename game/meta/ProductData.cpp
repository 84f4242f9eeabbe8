/*
 * Turns one JSON product object into a ProductData. Reads run in order and leave their failures in
 * the shared reader, which is asked once at the end. Optional members that are left out keep the
 * defaults of ProductData.
 */
#include "game/meta/ProductData.h"

#include "game/records/PriceLimits.h"

namespace game
{

namespace
{

// Picture fields may be left out or empty; a given one must be a resource path.
void ReadSprite(base::FieldReader& reader, const base::Json& value, std::string_view field, std::string_view key,
                std::string& out)
{
    out.clear();
    const base::FieldReader given = base::FieldReader(value, reader.Label(), field).Member(std::string(key));
    // Only an empty text counts as "no picture"; a value of another type, such as 5, still goes to
    // ReadResourcePath to be judged there.
    if (base::FieldReader::Has(value, key) && !(given.IsText() && given.AsText().empty()))
    {
        reader.ReadResourcePath(value, field, key, out);
    }
}

} // namespace

bool ProductData::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, ProductData& out)
{
    // Clears what an earlier read left, so a reused object cannot keep an old skin or cost.
    out = ProductData();
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    reader.ReadString(value, field, "uniqueId", out.uniqueId, false);
    reader.ReadInt(value, field, "id", out.id, 0);
    reader.ReadInt(value, field, "tabId", out.tabId, 0);
    reader.ReadBool(value, field, "isDummy", out.isDummy);
    reader.ReadString(value, field, "name", out.name, false);
    ReadSprite(reader, value, field, "openedSprite", out.openedSprite);
    ReadSprite(reader, value, field, "lockedSprite", out.lockedSprite);
    ReadSprite(reader, value, field, "preview2DSprite", out.preview2DSprite);
    ReadSprite(reader, value, field, "comingSoonSprite", out.comingSoonSprite);
    ReadSprite(reader, value, field, "previewObject", out.previewObject);
    if (base::FieldReader::Has(value, "isSoon"))
    {
        reader.ReadBool(value, field, "isSoon", out.isSoon);
    }
    // Relies on isDummy having been read above. A dummy may omit its skin, which leaves skinObject
    // empty; for other products ReadObject runs even when the member is absent.
    if (!out.isDummy || base::FieldReader::Has(value, "skinObject"))
    {
        if (const base::Json* skin = reader.ReadObject(value, field, "skinObject"))
        {
            SkinTemplate skinTemplate;
            SkinTemplate::Read(reader, *skin, base::FieldReader::Field(field, "skinObject"), skinTemplate);
            out.skinObject = std::move(skinTemplate);
        }
    }
    int purchase = 0;
    // The index in the list becomes the enum value, so the order must follow PurchaseType:
    // "RewardedVideo" is 1. The currency list below depends on CurrencyType in the same way.
    reader.ReadEnum(value, field, "purchaseType", {"InGameCurrency", "RewardedVideo"}, purchase);
    out.purchaseType = static_cast<PurchaseType>(purchase);
    int currency = 0;
    reader.ReadEnum(value, field, "currency", {"Money", "TempMoney", "Gems"}, currency);
    out.currency = static_cast<CurrencyType>(currency);
    // Left out, the cost stays 1, so a product is free only when 0 is written explicitly.
    if (base::FieldReader::Has(value, "cost"))
    {
        reader.ReadInt(value, field, "cost", out.cost, 0, PriceLimits::MAX_PRICE);
    }
    return !reader.Failed();
}

} // namespace game
