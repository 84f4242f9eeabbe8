#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/flow/LevelDatabase.h"

namespace game
{

/// Loads a level database a part at a time: the database document and the prop catalogue first, then
/// the level files it names, in order, until a call has read its budget of placements. A game that
/// starts on levels of thousands of props spreads their reading over the loading screen's frames; small
/// databases are read whole by the first call. A level file of more placements than the budget (and PARTED_LEVEL) is read
/// over several calls: its placements are parsed a budget a call, then the level is built from them in a
/// call of its own, so no call parses a whole such file. LevelDatabase::Load is this loader run to the end.
///
///     LevelDatabaseLoader loader(text, "Levels/LevelDatabase", read);
///     while (!loader.Step(2000)) { /* next frame */ }
///     base::Result<LevelDatabase> database = loader.Take();
class LevelDatabaseLoader
{
public:
    /// A level file of more placements than this (and than a call's budget) is read over several calls.
    static constexpr std::size_t PARTED_LEVEL = 1000;

    LevelDatabaseLoader(std::string text, std::string label, ResourceReader read);

    /// Reads on: at least one level file, and more while fewer than `placementBudget` placements were
    /// read by this call. True once the database is complete or refused; Take then gives the result.
    bool Step(std::size_t placementBudget);
    /// True once Step has returned true.
    bool IsDone() const { return result.has_value(); }
    /// The database, or the refusal naming file and field at fault. Only once IsDone.
    base::Result<LevelDatabase> Take();

private:
    bool ReadDocument();
    bool ReadLevel(std::size_t index, std::size_t& placements);
    bool ReadLevelText(std::size_t index, std::size_t placementBudget, std::size_t& placements);
    bool ContinueLevel(std::size_t placementBudget, std::size_t& placements);
    bool AddLevel(base::Result<Level> level, std::size_t& placements);
    bool MissingLevel(std::size_t index);
    void Fail(std::string error);

    std::string text;
    std::string label;
    ResourceReader read;
    bool documentRead = false;
    std::vector<std::string> themes;
    std::vector<std::string> levelNames;
    std::string catalogueName;
    std::vector<Prop> props;
    std::vector<Level> levels;
    /// The level file being read over several calls.
    struct PendingLevel
    {
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> spans; // each placement's text: offset, length
        std::size_t arrayBegin = 0;                              // the placements array, brackets included
        std::size_t arrayEnd = 0;
        base::Json placements = base::Json::array();
    };
    std::optional<PendingLevel> pending;
    std::optional<base::Result<LevelDatabase>> result;
};

} // namespace game
