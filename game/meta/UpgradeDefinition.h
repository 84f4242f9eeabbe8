#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FieldReader.h"
#include "game/meta/UpgradeType.h"

namespace game
{

/// One upgrade as authored: its names and icons and the ladder of stages with their prices. Stage 0 is
/// where every player starts; buying moves one stage up. The stored stage index lives with the upgrades
/// registry; everything here is read-only and answers questions about a given index.
template <typename TStage>
struct UpgradeDefinition
{
    /// Set by the loader from where the upgrade stands in the file, never authored.
    UpgradeType upgradeType = UpgradeType::None;
    /// Display names in English and Chinese.
    std::string title;
    std::string titleCn;
    /// Icon resources: shown when the next stage is affordable or the ladder is done, and when it is not.
    std::string icon;
    std::string disabledIcon;
    /// The ladder, at least one stage.
    std::vector<TStage> stages;

    /// Number of stages.
    int32_t StageCount() const { return static_cast<int32_t>(stages.size()); }

    /// The stage index a stored level stands for: the level itself inside the ladder, the last stage above
    /// it and the first stage below 0 (a damaged save must neither crash nor hand out the top stage).
    int32_t ClampLevel(int32_t level) const
    {
        assert(!stages.empty());
        if (level < 0)
        {
            return 0;
        }
        return level < StageCount() ? level : StageCount() - 1;
    }

    /// True when `level` indexes a stage; the registry logs and clamps a stored level that does not.
    bool IsInRange(int32_t level) const { return level >= 0 && level < StageCount(); }

    /// The stage that a stored level stands for (see ClampLevel).
    const TStage& CurrentStage(int32_t level) const { return stages[static_cast<std::size_t>(ClampLevel(level))]; }

    /// The stage at `index`, or nullptr outside the ladder.
    const TStage* GetStage(int32_t index) const
    {
        return IsInRange(index) ? &stages[static_cast<std::size_t>(index)] : nullptr;
    }

    /// The stage after `level`, or nullptr when `level` is the last one.
    const TStage* NextStage(int32_t level) const { return GetStage(level + 1); }

    /// True when no stage follows `level`.
    bool IsMaxedOut(int32_t level) const { return level + 1 >= StageCount(); }

    /// What buying every stage after `level` costs in all.
    int64_t TotalPrice(int32_t level = 0) const
    {
        int64_t total = 0;
        for (int32_t i = ClampLevel(level) + 1; i < StageCount(); ++i)
        {
            total += stages[static_cast<std::size_t>(i)].price;
        }
        return total;
    }

    /// Reads an upgrade object ({"title", "titleCn", "icon", "disabledIcon", "stages"}); `type` is the
    /// upgrade the object stands for.
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, UpgradeType type,
                     UpgradeDefinition& out)
    {
        out = UpgradeDefinition();
        out.upgradeType = type;
        if (!reader.ExpectObject(value, field))
        {
            return false;
        }
        reader.ReadString(value, field, "title", out.title, false);
        reader.ReadString(value, field, "titleCn", out.titleCn, false);
        reader.ReadResourcePath(value, field, "icon", out.icon);
        reader.ReadResourcePath(value, field, "disabledIcon", out.disabledIcon);
        const base::Json* list = reader.ReadArray(value, field, "stages", 1);
        if (list == nullptr)
        {
            return false;
        }
        const std::string stagesField = base::FieldReader::Field(field, "stages");
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            TStage stage;
            if (!TStage::Read(reader, (*list)[i], base::FieldReader::Element(stagesField, i), stage))
            {
                return false;
            }
            out.stages.push_back(stage);
        }
        return !reader.Failed();
    }
};

} // namespace game
