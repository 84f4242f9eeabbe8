/*
 * Fills one store tab from a JSON object; a value that is no object gives a default tab and false.
 */
#include "game/meta/TabData.h"

namespace game
{

bool TabData::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, TabData& out)
{
    out = TabData();
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    reader.ReadString(value, field, "uniqueId", out.uniqueId, false);
    reader.ReadString(value, field, "name", out.name, false);
    reader.ReadString(value, field, "nameCn", out.nameCn, false);
    int type = 0;
    reader.ReadEnum(value, field, "type", {"Skins"}, type);
    // The number is cast straight to the enumerator, so the list of names must keep the order of
    // the TabType values.
    out.type = static_cast<TabType>(type);
    int preview = 0;
    reader.ReadEnum(value, field, "previewType", {"Preview_2D", "Preview_3D"}, preview);
    out.previewType = static_cast<PreviewType>(preview);
    // A 2D tab without the field skips the read and keeps an empty path; a 3D tab goes through it
    // even when the field is absent.
    if (out.previewType == PreviewType::Preview_3D || base::FieldReader::Has(value, "previewStageObject"))
    {
        reader.ReadResourcePath(value, field, "previewStageObject", out.previewStageObject);
    }
    reader.ReadColor(value, field, "backgroundColor", out.backgroundColor);
    reader.ReadColor(value, field, "productBackgroundColor", out.productBackgroundColor);
    return !reader.Failed();
}

} // namespace game
