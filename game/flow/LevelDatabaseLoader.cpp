/*
 * Reads a level database in steps, so that a large one can be spread over many calls. Step first
 * reads the database document and the prop catalogue, because the level loads are given the
 * catalogue's size, then works through levelNames in order. A file with many placements is cut
 * into element texts by FindPlacements and kept in `pending` until ContinueLevel has parsed them
 * and built the level. Fail or the final Assemble sets `result`, which ends the loading, and Take
 * moves it out.
 */
#include "game/flow/LevelDatabaseLoader.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>

#include "base/FieldReader.h"
#include "base/JsonText.h"

namespace game
{
namespace
{
// Empty text counts as blank too, which is how the inside of `[]` is recognised.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// Gives text.size() rather than npos when nothing but blanks is left, so callers need just one
// bounds check before they index.
std::size_t SkipBlank(std::string_view text, std::size_t i)
{
    const std::size_t next = text.find_first_not_of(" \t\n\r", i);
    return next == std::string_view::npos ? text.size() : next;
}

// Finds the level file's one top-level "props" array and the text of each of its elements, so the
// elements can be parsed a part at a time. False when the file is not plainly shaped so (not an object,
// no such key or two, a key written with escapes, an empty element, unclosed text): such a file is read
// whole, which also words any fault in it the usual way.
bool FindPlacements(std::string_view text, std::size_t& arrayBegin, std::size_t& arrayEnd,
                    std::vector<std::pair<std::size_t, std::size_t>>& spans)
{
    const std::size_t start = SkipBlank(text, 0);
    if (start >= text.size() || text[start] != '{')
    {
        return false;
    }
    // The loop starts on the opening brace itself, so the top-level keys are met at depth 1.
    int depth = 0;
    bool found = false;
    bool inside = false; // within the placements array
    std::size_t elementBegin = 0;
    for (std::size_t i = start; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            bool escaped = false;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j)
            {
                // An escaped quote, as in "a\"b", must not end the string.
                if (text[j] == '\\')
                {
                    escaped = true;
                    ++j; // the escaped character cannot end the string
                }
            }
            // When the text stops right after a backslash, j ends one past the size, hence >= and
            // not ==.
            if (j >= text.size())
            {
                return false;
            }
            // A string is a key only when a colon follows it. The value in {"name": "props"} has
            // none, and a "props" key inside a nested object is not at depth 1, so neither is
            // taken for the array.
            const std::size_t after = SkipBlank(text, j + 1);
            if (depth == 1 && after < text.size() && text[after] == ':')
            {
                // Escapes can spell the same key in another way, and the plain comparison below
                // would miss it.
                if (escaped)
                {
                    return false;
                }
                if (text.substr(i + 1, j - i - 1) == "props")
                {
                    const std::size_t open = SkipBlank(text, after + 1);
                    if (found || open >= text.size() || text[open] != '[')
                    {
                        return false;
                    }
                    found = true;
                    inside = true;
                    arrayBegin = open;
                    elementBegin = open + 1;
                    // The jump to `open` skips the branch that counts the bracket, so the depth
                    // inside the array is set by hand. For {"props":[{"a":1},{"a":2}]} arrayBegin
                    // is 9, the spans are (10, 7) and (18, 7), and arrayEnd is 26.
                    depth = 2;
                    i = open;
                    continue;
                }
            }
            // Going on from the closing quote keeps brackets and commas within strings out of the
            // count.
            i = j;
        }
        else if (c == '[' || c == '{')
        {
            ++depth;
        }
        else if (inside && depth == 2 && (c == ',' || c == ']'))
        {
            const std::string_view element = text.substr(elementBegin, i - elementBegin);
            // A blank before a comma is a missing element, as in [,1]. A blank before the closing
            // bracket is allowed only while no element was found, so [] passes and [1,] does not.
            if (IsBlank(element) && (c == ',' || !spans.empty()))
            {
                return false;
            }
            if (!IsBlank(element))
            {
                spans.emplace_back(elementBegin, i - elementBegin);
            }
            elementBegin = i + 1;
            if (c == ']')
            {
                inside = false;
                arrayEnd = i + 1;
                --depth;
            }
        }
        else if (c == ']' || c == '}')
        {
            // The array's own closing bracket was handled above, so at depth 2 inside the array
            // this can only be a brace that closes a bracket. Depth 0 means a close without an
            // opening.
            if (depth == 0 || (inside && depth == 2))
            {
                return false;
            }
            --depth;
        }
    }
    return found && !inside && depth == 0;
}
} // namespace

LevelDatabaseLoader::LevelDatabaseLoader(std::string documentText, std::string documentLabel,
                                         ResourceReader reader)
    : text(std::move(documentText)), label(std::move(documentLabel)), read(std::move(reader))
{
}

// Setting `result` is also what makes IsDone true, so a refusal stops further reading.
void LevelDatabaseLoader::Fail(std::string error)
{
    result = base::Result<LevelDatabase>::Failure(std::move(error));
}

// Fills themes, levelNames, catalogueName and props. Returns false after Fail has stored the
// refusal.
bool LevelDatabaseLoader::ReadDocument()
{
    base::FieldReader reader(label);
    base::Json document;
    if (!reader.Parse(text, document))
    {
        Fail(reader.Error());
        return false;
    }
    // A null list means the array was refused. The loop is then skipped and the reader's failure
    // is reported further down, after both lists have been looked at.
    const base::Json* themeList = reader.ReadArray(document, "", "themes", 1);
    for (std::size_t i = 0; themeList != nullptr && i < themeList->size(); ++i)
    {
        std::string theme;
        reader.StringValue((*themeList)[i], base::FieldReader::Element("themes", i), theme, false);
        themes.push_back(std::move(theme));
    }
    reader.ReadResourcePath(document, "", "props", catalogueName);
    const base::Json* levelList = reader.ReadArray(document, "", "levels", 1);
    for (std::size_t i = 0; levelList != nullptr && i < levelList->size(); ++i)
    {
        std::string name;
        reader.ResourcePathValue((*levelList)[i], base::FieldReader::Element("levels", i), name);
        levelNames.push_back(std::move(name));
    }
    if (reader.Failed())
    {
        Fail(reader.Error());
        return false;
    }

    // The catalogue has to be in place before the first level, since props.size() is handed to the
    // level loads as the number of known props.
    const std::optional<std::string> catalogueText = read(catalogueName);
    if (!catalogueText)
    {
        reader.Fail("props", "the prop catalogue \"" + catalogueName + "\" does not exist");
        Fail(reader.Error());
        return false;
    }
    base::Result<std::vector<Prop>> catalogue = Prop::LoadCatalogue(*catalogueText, catalogueName);
    if (!catalogue.Ok())
    {
        Fail(catalogue.error);
        return false;
    }
    props = std::move(*catalogue.value);
    // The document's text has served its purpose, and documentRead keeps later steps from coming
    // back here.
    text.clear();
    documentRead = true;
    return true;
}

// The refusal is labelled with the database document and the entry in its list, because that is
// where the name stands. Returns false so that callers can pass it straight on.
bool LevelDatabaseLoader::MissingLevel(std::size_t index)
{
    base::FieldReader reader(label);
    reader.Fail(base::FieldReader::Element("levels", index), "the level \"" + levelNames[index] + "\" does not exist");
    Fail(reader.Error());
    return false;
}

// Both ways of reading a level end here. Appending to `levels` also moves the loader on, as
// levels.size() is the index of the next file to read.
bool LevelDatabaseLoader::AddLevel(base::Result<Level> level, std::size_t& placements)
{
    if (!level.Ok())
    {
        Fail(level.error);
        return false;
    }
    // Counted before the move below takes the level's contents.
    placements += level.value->props.size();
    levels.push_back(std::move(*level.value));
    return true;
}

bool LevelDatabaseLoader::ReadLevel(std::size_t index, std::size_t& placements)
{
    const std::optional<std::string> levelText = read(levelNames[index]);
    if (!levelText)
    {
        return MissingLevel(index);
    }
    return AddLevel(Level::Load(*levelText, levelNames[index], static_cast<int32_t>(props.size())), placements);
}

// Reads a level file whole when it is small or not plainly shaped, and otherwise sets up `pending`
// and parses the first part at once.
bool LevelDatabaseLoader::ReadLevelText(std::size_t index, std::size_t placementBudget, std::size_t& placements)
{
    std::optional<std::string> levelText = read(levelNames[index]);
    if (!levelText)
    {
        return MissingLevel(index);
    }
    PendingLevel level;
    // With a budget of 2000, a file of 2000 placements is read whole and one of 2001 in parts.
    // With a budget of 500, PARTED_LEVEL sets the limit at 1000 instead. The depth is checked on
    // the full text because the pieces parsed later each hold just a part of the nesting.
    if (!FindPlacements(*levelText, level.arrayBegin, level.arrayEnd, level.spans) ||
        level.spans.size() <= std::max(placementBudget, PARTED_LEVEL) || !base::JsonText::DepthWithin(*levelText))
    {
        return AddLevel(Level::Load(*levelText, levelNames[index], static_cast<int32_t>(props.size())), placements);
    }
    // FindPlacements recorded offsets, not views, so the spans stay valid when the text moves.
    level.text = std::move(*levelText);
    pending = std::move(level);
    return ContinueLevel(placementBudget, placements);
}

// Does one piece of work on the pending level: parses the next run of placements or, when none is
// left, builds the level. With a budget of 2000, a file of 5000 placements started by a fresh call
// takes 2000, 2000 and 1000. The third call is then still under its budget and goes on to build
// the level.
bool LevelDatabaseLoader::ContinueLevel(std::size_t placementBudget, std::size_t& placements)
{
    PendingLevel& level = *pending;
    // The pending file is the one after the levels already added. The name lives in levelNames, so
    // it outlasts pending.reset(), while `level` and `text` do not.
    const std::string& name = levelNames[levels.size()];
    const auto propCount = static_cast<int32_t>(props.size());
    const std::string_view text = level.text;
    if (level.placements.size() < level.spans.size())
    {
        // At least one placement is parsed even when the budget is used up or zero, so each call
        // gets further.
        const std::size_t room = placementBudget > placements ? placementBudget - placements : 1;
        const std::size_t begin = level.placements.size();
        const std::size_t end = std::min(level.spans.size(), begin + room);
        for (std::size_t i = begin; i < end; ++i)
        {
            base::Result<base::Json> value =
                base::JsonText::Parse(text.substr(level.spans[i].first, level.spans[i].second));
            if (!value)
            {
                // A fault is worded by the whole file's read, as when it is read at once.
                const std::string whole = std::move(level.text);
                pending.reset();
                return AddLevel(Level::Load(whole, name, propCount), placements);
            }
            level.placements.push_back(std::move(*value.value));
        }
        placements += end - begin;
        return true;
    }
    // The file with its array replaced by [], so this parse does not go over the placements again.
    // {"props":[{"a":1}]} becomes {"props":[]}, and the parsed placements are put back under the
    // same key.
    std::string rest(text.substr(0, level.arrayBegin));
    rest += "[]";
    rest += text.substr(level.arrayEnd);
    // A placeholder that both branches below overwrite.
    base::Result<Level> built = base::Result<Level>::Failure("");
    if (base::Result<base::Json> parsed = base::JsonText::Parse(rest))
    {
        base::Json& document = *parsed.value;
        document["props"] = std::move(level.placements);
        built = Level::FromJson(document, name, propCount);
    }
    else
    {
        // The untouched full text is loaded instead, so that the fault is worded as for a file
        // read at once.
        built = Level::Load(level.text, name, propCount);
    }
    // `built` no longer needs the text. Clearing `pending` before AddLevel lets Step go on to the
    // next file.
    pending.reset();
    // Building the level is a call's work of its own.
    placements = std::max(placements, placementBudget);
    return AddLevel(std::move(built), placements);
}

bool LevelDatabaseLoader::Step(std::size_t placementBudget)
{
    // Further calls after the end do nothing, so `result` is not overwritten.
    if (IsDone())
    {
        return true;
    }
    if (!documentRead && !ReadDocument())
    {
        return true;
    }
    // The count starts afresh with each call, whereas `pending` and `levels` carry over.
    std::size_t placements = 0;
    bool first = true;
    // `first` lets a call do some work even with a budget of 0. With a budget of 2000 and files of
    // 900, 1200 and 500 placements, the first call reads two files (2100) and leaves the third for
    // the next.
    while ((pending || levels.size() < levelNames.size()) && (first || placements < placementBudget))
    {
        first = false;
        const bool read = pending ? ContinueLevel(placementBudget, placements)
                                  : ReadLevelText(levels.size(), placementBudget, placements);
        // The failing method has already stored the refusal in `result`.
        if (!read)
        {
            return true;
        }
    }
    if (pending || levels.size() < levelNames.size())
    {
        return false;
    }
    // levelNames is copied and the catalogue goes last, the order in which Assemble expects its
    // labels.
    std::vector<std::string> labels = levelNames;
    labels.push_back(catalogueName);
    result = LevelDatabase::Assemble(std::move(themes), std::move(props), std::move(levels), labels);
    return true;
}

// To be called once: the value is moved out, yet IsDone stays true.
base::Result<LevelDatabase> LevelDatabaseLoader::Take()
{
    assert(result.has_value());
    return std::move(*result);
}

} // namespace game
