/*
 * Builds a level from its JSON document and refuses it when a field or the sharing of its props
 * does not hold. Load parses the text, and FromJson reads the fields, the finish scene and the
 * placements through one reader. Once those have succeeded, it tests the number of placements
 * against the finish scene's customers. The caller receives either the complete level or the
 * reader's error.
 */
#include "game/records/Level.h"

#include "game/records/DataLimits.h"

namespace game
{

base::Result<Level> Level::Load(std::string_view text, std::string_view label, int32_t propCount)
{
    return base::ParseThenLoad<Level>(text, label, [&](const base::Json& document) { return FromJson(document, label, propCount); });
}

// Here propCount is the size of the prop catalogue; RequiredAmounts has a parameter of the same
// name but is given the number of placements.
base::Result<Level> Level::FromJson(const base::Json& document, std::string_view label, int32_t propCount)
{
    base::FieldReader reader(label);
    Level level;
    reader.ReadInt(document, "", "themeId", level.themeId, 0);
    // The limit is 20000, the widest span that positions up to 10000 on either side of the origin
    // can cover.
    reader.ReadVec2(document, "", "size", level.size, 0.0f, DataLimits::MAX_COORDINATE * 2.0f);
    // The material names may be left out and then stay empty; one that is present goes through the
    // reader's checks.
    if (base::FieldReader::Has(document, "groundMaterial"))
    {
        reader.ReadString(document, "", "groundMaterial", level.groundMaterial);
    }
    if (base::FieldReader::Has(document, "voidMaterial"))
    {
        reader.ReadString(document, "", "voidMaterial", level.voidMaterial);
    }
    reader.ReadColor(document, "", "groundMainColor", level.groundMainColor);
    reader.ReadColor(document, "", "groundAdditionalColor", level.groundAdditionalColor);
    const base::Json* finish = reader.ReadObject(document, "", "finishTemplate");
    if (finish != nullptr)
    {
        FinishTemplate::Read(reader, *finish, "finishTemplate", level.finishTemplate);
    }
    // A level without placements would have no rectangle and nothing to collect.
    const base::Json* placements = reader.ReadArray(document, "", "props", 1);
    for (std::size_t i = 0; placements != nullptr && i < placements->size() && !reader.Failed(); ++i)
    {
        PropPlacement placement;
        PropPlacement::Read(reader, (*placements)[i], base::FieldReader::Element("props", i), propCount, placement);
        level.props.push_back(placement);
    }
    // RequiredAmounts asserts that there is a customer, so it may run only after the finish scene
    // was read successfully.
    if (!reader.Failed())
    {
        // Every customer must take at least one prop, or the serving customer never fills up.
        const std::vector<int32_t> amounts =
            level.finishTemplate.RequiredAmounts(static_cast<int32_t>(level.props.size()));
        for (std::size_t i = 0; i < amounts.size(); ++i)
        {
            // With four customers, 6 placements give 2, 2, 2, 0 and are refused, while 7 give 2,
            // 2, 2, 1 and pass.
            if (amounts[i] < 1)
            {
                reader.Fail("props", "the level's " + std::to_string(level.props.size()) +
                                         " placements leave customer " + std::to_string(i) +
                                         " of the finish scene nothing to take (at least 3 placements, and at "
                                         "least one per customer)");
                break;
            }
        }
    }
    if (reader.Failed())
    {
        return base::Result<Level>::Failure(reader.Error());
    }
    return base::Result<Level>::Success(std::move(level));
}

} // namespace game
