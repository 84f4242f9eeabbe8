/*
 * Builds the prop catalogue from JSON and refuses it as a whole if any entry is bad. Text is
 * parsed first and then takes the same path as a ready document: each array element is read as one
 * prop, which in turn reads its template. One reader carries the first failure through all levels,
 * and the result is made from its state at the end.
 */
#include "game/records/Prop.h"

#include <unordered_set>

#include "game/records/DataLimits.h"
#include "game/records/PriceLimits.h"

namespace game
{

bool Prop::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, std::size_t index, Prop& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    // Starting from defaults means an absent "spawnPosition" leaves zero rather than an earlier
    // value.
    out = Prop();
    int32_t id = 0;
    // The third entry stands at index 2, so its id must be 2; inserting or removing an entry means
    // renumbering those after it.
    if (reader.ReadInt(value, field, "id", id) && id != static_cast<int32_t>(index))
    {
        return reader.Fail(base::FieldReader::Field(field, "id"),
                           "is " + std::to_string(id) + " but the entry stands at index " + std::to_string(index) +
                               " (placements refer to props by their index)");
    }
    reader.ReadString(value, field, "name", out.name, false);
    reader.ReadInt(value, field, "themeId", out.themeId, 0);
    reader.ReadInt(value, field, "cost", out.cost, 0, PriceLimits::MAX_PRICE);
    if (base::FieldReader::Has(value, "spawnPosition"))
    {
        reader.ReadVec3(value, field, "spawnPosition", out.spawnPosition, -DataLimits::MAX_COORDINATE,
                        DataLimits::MAX_COORDINATE);
    }
    const base::Json* templateValue = reader.ReadObject(value, field, "propTemplate");
    if (templateValue != nullptr)
    {
        PropTemplate::Read(reader, *templateValue, base::FieldReader::Field(field, "propTemplate"), out.propTemplate);
    }
    return !reader.Failed();
}

base::Result<std::vector<Prop>> Prop::LoadCatalogue(std::string_view text, std::string_view label)
{
    return base::ParseThenLoad<std::vector<Prop>>(text, label, [&](const base::Json& document) { return CatalogueFromJson(document, label); });
}

base::Result<std::vector<Prop>> Prop::CatalogueFromJson(const base::Json& document, std::string_view label)
{
    base::FieldReader reader(label);
    std::vector<Prop> props;
    const base::Json* list = reader.ReadArray(document, "", "props", 1);
    std::unordered_set<std::string> names;
    // A missing or too short "props" array gives null and skips the loop.
    for (std::size_t i = 0; list != nullptr && i < list->size() && !reader.Failed(); ++i)
    {
        const std::string field = base::FieldReader::Element("props", i);
        Prop prop;
        // The name is recorded only for an entry that read well; insert reports false in second
        // when an earlier prop already has it.
        if (Read(reader, (*list)[i], field, i, prop) && !names.insert(prop.name).second)
        {
            reader.Fail(base::FieldReader::Field(field, "name"), "\"" + prop.name + "\" is used by an earlier prop");
        }
        props.push_back(std::move(prop));
    }
    if (reader.Failed())
    {
        return base::Result<std::vector<Prop>>::Failure(reader.Error());
    }
    return base::Result<std::vector<Prop>>::Success(std::move(props));
}

} // namespace game
