/*
 * Tests a reader of comma-separated configuration tables, whose first line holds the column
 * titles, whose next two lines are skipped and whose remaining lines are records. The same kind of
 * text goes through three parsers: ParseToList returns maps from title to cell, ParseByAttribute
 * fills records through CsvFields and throws on bad input, and ParseConfig fills records through
 * ConfigProperties and falls back to defaults. Later tests cover the steps before parsing:
 * unscrambling bytes, handling the byte order mark and loading resource files. Those that load
 * files share the process-wide data path and resource cache, so their fixture redirects both
 * before each test and restores the path afterwards.
 */
#include "framework/core/config/ConfigReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "framework/core/FrameworkConfig.h"

using KorvelFramework::ConfigError;
using KorvelFramework::ConfigProperty;
using KorvelFramework::ConfigReader;
using KorvelFramework::CsvFieldAttribute;

namespace
{
enum class Size
{
    Small = 0,
    Large = 1,
    // The value is not the position in the list: a binding that stored the index 2 instead of 5
    // would fail the tests that read Huge.
    Huge = 5,
};

// A record bound by annotation-like field bindings.
struct LevelRow
{
    // No record that parses successfully here holds -1 as its id or speed, so a field the parser
    // failed to write shows up in the comparisons.
    int id = -1;
    std::string name;
    float speed = -1.0f;
    bool boss = false;
    Size size = Size::Small;
    std::vector<int> rewards;
    // Has no entry in CsvFields, so it must still be 42 after parsing.
    int unbound = 42;

    // Skips empty parts, so an empty cell gives an empty list. On text such as "q" std::stoi
    // throws std::invalid_argument, which the strictness test expects to reach the caller.
    std::vector<int> ParseRewards(const std::string& cell)
    {
        std::vector<int> values;
        for (std::string_view part : ConfigReader::SplitCells(std::string_view(cell)))
            if (!part.empty())
                values.push_back(std::stoi(std::string(part)));
        return values;
    }

    // Each title listed here must exist in the header, as ParseByAttribute rejects a table that
    // lacks one. The order of the entries does not matter.
    static std::vector<CsvFieldAttribute<LevelRow>> CsvFields()
    {
        using F = CsvFieldAttribute<LevelRow>;
        return {F::Field("id", &LevelRow::id),
                F::Field("name", &LevelRow::name),
                F::Field("speed", &LevelRow::speed),
                F::Field("boss", &LevelRow::boss),
                F::Enum("size", &LevelRow::size, {{"Small", Size::Small}, {"Large", Size::Large}, {"Huge", Size::Huge}}),
                F::Field("rewards", &LevelRow::rewards, &LevelRow::ParseRewards, "ParseRewards")};
    }
};

// A record bound by property name.
struct InviteRow
{
    int id = -1;
    std::string title;
    float weight = -1.0f;
    // Starts as true so that a false result, from "False" or from an unreadable cell, proves that
    // the parser wrote the field.
    bool active = true;
    // Starts at 9.0, neither the cell's 3.5 nor the default 0.0, which tells an overwritten field
    // from an untouched one.
    double unknownType = 9.0;

    // Unlike the entries of CsvFields, these may lack a column: the locale test parses a table
    // with only id and weight.
    static std::vector<ConfigProperty<InviteRow>> ConfigProperties()
    {
        using P = ConfigProperty<InviteRow>;
        return {P::Property("id", &InviteRow::id), P::Property("title", &InviteRow::title),
                P::Property("weight", &InviteRow::weight), P::Property("active", &InviteRow::active),
                P::Property("unknownType", &InviteRow::unknownType)};
    }
};

// Ends with a line break after its third line, so text appended to it starts on the fourth line,
// where the records begin.
constexpr std::string_view HEADER = "id,name,speed,boss,size,rewards\nnotes\nmore notes\n";
} // namespace

TEST(ConfigReaderTest, EmptyFourthLineThenOneRecordInEveryParser)
{
    // The extra line break leaves line four empty and puts the record on line five. A wholly empty
    // line is skipped even by ParseByAttribute, which does parse a line that merely has an empty
    // first cell.
    const std::string text = std::string(HEADER) + "\n1,Cave,2.5,True,Large,3\n";
    EXPECT_EQ(ConfigReader::ParseToList(text).size(), 1u);
    EXPECT_EQ(ConfigReader::ParseByAttribute<LevelRow>(text).size(), 1u);
    struct Row
    {
        int id = 0;
        static std::vector<ConfigProperty<Row>> ConfigProperties() { return {ConfigProperty<Row>::Property("id", &Row::id)}; }
    };
    const auto rows = ConfigReader::ParseConfig<Row>(text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 1);
}

TEST(ConfigReaderTest, ParseToListMapsTitlesToCells)
{
    base::LogCapture capture;
    // Mixes "\r\n" with a lone "\r" as line ends. Of the four lines after the notes,
    // ",skipped,row" is dropped for its empty first cell, which leaves three records. The last has
    // five cells for three titles, so 9 and 10 are surplus and log one warning each.
    const std::string text = "a,b,c\r\nx\r\ny\r\n1,2,3\r\n,skipped,row\r4,5\r6,7,8,9,10";
    const auto rows = ConfigReader::ParseToList(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ConfigReader::Row{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(rows[1], (ConfigReader::Row{{"a", "4"}, {"b", "5"}})); // short rows lack keys
    EXPECT_EQ(rows[2], (ConfigReader::Row{{"a", "6"}, {"b", "7"}, {"c", "8"}}));
    int warnings = 0;
    for (const std::string& line : capture.Lines())
        warnings += line == "The table format error";
    EXPECT_EQ(warnings, 2); // one per surplus cell
}

TEST(ConfigReaderTest, RepeatedTitleFailsAtOnceForAttributesButLateForLists)
{
    const std::string header = "id,name,id\n-\n-\n";
    // The header has no records under it, so the error comes from the titles alone.
    EXPECT_THROW(ConfigReader::ParseByAttribute<LevelRow>(header), ConfigError);
    EXPECT_EQ(ConfigReader::ParseToList(header + "1,a\n").size(), 1u); // second "id" column unused
    // The first record stops before the third column and passes. The second fills it, which would
    // put the key "id" into the same map twice, and that fails the whole call.
    EXPECT_THROW(ConfigReader::ParseToList(header + "1,a\n2,b,3\n"), ConfigError);
}

TEST(ConfigReaderTest, ParseByAttributeBindsEveryKindOfField)
{
    const std::string text = std::string(HEADER) + "7,Harbour,1.25,false,Huge,1,extra\n,NoId,-3e2,TRUE,1,\n";
    // The row with an empty first cell is still parsed, and fails on its empty id.
    EXPECT_THROW(ConfigReader::ParseByAttribute<LevelRow>(text), ConfigError);

    // The second record covers the looser spellings: an id with a space before its comma-free
    // number's neighbours, an exponent (-3e2 is -300), upper-case TRUE and an enum given by
    // number. Its trailing comma matters, since it supplies the empty sixth cell without which the
    // row would be too short.
    const std::string ok = std::string(HEADER) + "7,Harbour,1.25,false,Huge,1\n8, Reef ,-3e2,TRUE,1,\n";
    const auto rows = ConfigReader::ParseByAttribute<LevelRow>(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 7);
    EXPECT_EQ(rows[0].name, "Harbour");
    EXPECT_FLOAT_EQ(rows[0].speed, 1.25f);
    EXPECT_FALSE(rows[0].boss);
    EXPECT_EQ(rows[0].size, Size::Huge);
    EXPECT_EQ(rows[0].rewards, (std::vector<int>{1}));
    EXPECT_EQ(rows[0].unbound, 42);
    EXPECT_EQ(rows[1].name, " Reef "); // not trimmed
    EXPECT_FLOAT_EQ(rows[1].speed, -300.0f);
    EXPECT_TRUE(rows[1].boss);
    EXPECT_EQ(rows[1].size, Size::Large); // by number
    EXPECT_TRUE(rows[1].rewards.empty());
}

TEST(ConfigReaderTest, ColumnsAreBoundByTitleInWhateverOrderTheyStand)
{
    // The reverse of the record's field order: reading by position would put every cell in the wrong field.
    const auto rows = ConfigReader::ParseByAttribute<LevelRow>("rewards,size,boss,speed,name,id\n-\n-\n4,Huge,true,0.5,Reef,9\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 9);
    EXPECT_EQ(rows[0].name, "Reef");
    EXPECT_FLOAT_EQ(rows[0].speed, 0.5f);
    EXPECT_TRUE(rows[0].boss);
    EXPECT_EQ(rows[0].size, Size::Huge);
    EXPECT_EQ(rows[0].rewards, (std::vector<int>{4}));
    const auto props = ConfigReader::ParseConfig<InviteRow>("active,weight,title,id\n-\n-\nFalse,0.25,Dock,3\n");
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].id, 3);
    EXPECT_EQ(props[0].title, "Dock");
    EXPECT_FLOAT_EQ(props[0].weight, 0.25f);
    EXPECT_FALSE(props[0].active);
}

TEST(ConfigReaderTest, ParseByAttributeIsStrict)
{
    const std::string_view bad[] = {
        "",                                                  // no header
        "id,,name\n-\n-\n1,2,3\n",                           // empty title
        "id,name\n-\n-\n1,a\n",                              // missing columns
        "id,name,speed,boss,size,rewards\n-\n-\n1,a,2\n",    // short row
        "id,name,speed,boss,size,rewards\n-\n-\nx,a,2,true,Small,\n",  // bad int
        "id,name,speed,boss,size,rewards\n-\n-\n1,a,2,yes,Small,\n",   // bad bool
        "id,name,speed,boss,size,rewards\n-\n-\n1,a,2,true,small,\n",  // enum names are case-exact
        "id,name,speed,boss,size,rewards\n-\n-\n1,a,1.5.2,true,Small,\n", // bad float
    };
    // Any exception type counts here; the text is printed on failure to show which case was
    // accepted.
    for (std::string_view text : bad)
        EXPECT_ANY_THROW(ConfigReader::ParseByAttribute<LevelRow>(text)) << text;
    // A failing custom procedure passes its own error through unchanged.
    EXPECT_THROW(ConfigReader::ParseByAttribute<LevelRow>(std::string(HEADER) + "1,a,2,true,Small,q\n"),
                 std::invalid_argument);
}

TEST(ConfigReaderTest, NumbersDoNotDependOnTheLocale)
{
    // A locale with a decimal comma must not change how "2.5" reads.
    const char* saved = std::setlocale(LC_ALL, nullptr);
    // Copied before the switch, because a later setlocale call may overwrite the string that the
    // returned pointer refers to.
    const std::string previous = saved ? saved : "C";
    // The second name is tried only when the first is not installed.
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_NUMERIC, "de_DE") != nullptr;
    const auto rows = ConfigReader::ParseByAttribute<LevelRow>(std::string(HEADER) + "1,a,2.5,true,Small,\n");
    const auto props = ConfigReader::ParseConfig<InviteRow>("id,weight\n-\n-\n1,0.75\n");
    // Restored before the assertions: a failing ASSERT returns from the test at once and would
    // leave the changed locale to the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0].speed, 2.5f);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_FLOAT_EQ(props[0].weight, 0.75f);
    if (!switched)
        GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked under the default locale";
}

TEST(ConfigReaderTest, ParseConfigIsSilentAndTrims)
{
    // Blank lines go first, so the two skipped lines are "notes" and "skipped by blank-line
    // removal". Of the four records left, "3,too,short" has three cells for six titles and is
    // dropped without an error, which gives three rows. The title "id " still binds to id because
    // titles are trimmed, and the column "extra" is ignored.
    const std::string text = "id ,title,weight,active,unknownType,extra\r\n"
                             "notes\r\n\r\n\r\n"
                             "skipped by blank-line removal\r\n"
                             "1, Dock ,0.5,True,3.5,x\r\n"
                             "2,Reef,abc,maybe,1,y\r\n"
                             "3,too,short\r\n"
                             "4,Bay,-1.5e1,FALSE,2,z";
    const auto rows = ConfigReader::ParseConfig<InviteRow>(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].title, "Dock");
    EXPECT_FLOAT_EQ(rows[0].weight, 0.5f);
    EXPECT_TRUE(rows[0].active);
    EXPECT_EQ(rows[0].unknownType, 0.0); // a type the parser does not know gets its default
    // "abc" gives 0 instead of an error, and the field's initial -1 is not kept.
    EXPECT_EQ(rows[1].weight, 0.0f);
    EXPECT_FALSE(rows[1].active);
    EXPECT_EQ(rows[2].id, 4);
    EXPECT_FLOAT_EQ(rows[2].weight, -15.0f);
    EXPECT_FALSE(rows[2].active);

    // A header without records is a valid empty table, while text with no header at all is an
    // error.
    EXPECT_TRUE(ConfigReader::ParseConfig<InviteRow>("id\n-\n-\n").empty());
    EXPECT_THROW(ConfigReader::ParseConfig<InviteRow>(""), ConfigError);
    EXPECT_THROW(ConfigReader::ParseToList(""), ConfigError);
}

TEST(ConfigReaderTest, DecryptWorksOnACopyAndHandlesTheByteOrderMark)
{
    // The mark takes three bytes, hence substr(3) where it is dropped. The flag passed to
    // DecryptConfig keeps it when true.
    const std::string plain = "\xEF\xBB\xBFid,name\n-\n-\n1,a";
    const std::vector<std::uint8_t> scrambled = ConfigReader::EncryptConfig(plain, 0x37);
    const std::vector<std::uint8_t> original = scrambled;
    EXPECT_EQ(ConfigReader::DecryptConfig(std::span<const std::uint8_t>(scrambled), true, 0x37), plain);
    EXPECT_EQ(ConfigReader::DecryptConfig(std::span<const std::uint8_t>(scrambled), false, 0x37), plain.substr(3));
    EXPECT_EQ(scrambled, original); // a second read of the same buffer gives the same text
    // Only the low byte of the key counts: 0x1237 & 0xFF is 0x37.
    EXPECT_EQ(ConfigReader::DecryptConfig(std::span<const std::uint8_t>(scrambled), false, 0x1237), plain.substr(3));

    // A key of -1 stands for this configured value, so it has to be set before the call below.
    KorvelFramework::FrameworkConfig::ConfigKey = 0x37;
    EXPECT_EQ(ConfigReader::DecryptConfig(std::span<const std::uint8_t>(scrambled), false, -1), plain.substr(3));
}

namespace
{
// Points the resource folder at a scratch folder for one test.
class ConfigResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedData = engine::Paths::DataPath();
        // The process id keeps test runs going on at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("sinkhaven_configs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Configs");
        engine::Paths::SetDataPath(folder.string());
        // Without this, a resource cached under the same name could be returned instead of the
        // file in the scratch folder.
        engine::Resources::ClearCache();
    }
    void TearDown() override
    {
        // The path goes back and the cache is emptied before the folder is deleted, so later tests
        // see neither the folder nor content loaded from it.
        engine::Paths::SetDataPath(savedData);
        engine::Resources::ClearCache();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& name, std::string_view bytes)
    {
        // Binary mode stores scrambled bytes and line ends unchanged. The stream closes on return,
        // so the file is complete before a test reads it.
        std::ofstream out(folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
    std::string savedData;
};
} // namespace

TEST_F(ConfigResourcesTest, LoadConfigKeepsOrDropsTheMark)
{
    const std::vector<std::uint8_t> scrambled = ConfigReader::EncryptConfig("\xEF\xBB\xBFid\n-\n-\n5", -1);
    // Written with its extension but loaded without it, as resource names leave it out.
    Write("Configs/lvconfigdata2_1.bytes", std::string(scrambled.begin(), scrambled.end()));
    ConfigReader& reader = ConfigReader::Instance();
    const std::string withMark = reader.LoadConfig("Configs/lvconfigdata2_1", true, -1);
    EXPECT_EQ(withMark, "\xEF\xBB\xBFid\n-\n-\n5");
    // Loading twice must give the same text: nothing is unscrambled in place.
    EXPECT_EQ(reader.LoadConfig("Configs/lvconfigdata2_1", false, -1), "id\n-\n-\n5");
    EXPECT_EQ(reader.LoadConfig("Configs/lvconfigdata2_1", false, -1), "id\n-\n-\n5");
    EXPECT_EQ(ConfigReader::ParseToList(reader.LoadConfig("Configs/lvconfigdata2_1", false, -1))[0].at("id"), "5");
}

TEST_F(ConfigResourcesTest, ReadJsonByResourcesStripsMarksAndReportsMissingFiles)
{
    // Two marks in a row, and both must go.
    Write("Configs/Invite.json", "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\":1}");
    Write("Configs/Empty.txt", "");
    ConfigReader& reader = ConfigReader::Instance();
    base::LogCapture capture;
    EXPECT_EQ(reader.ReadJsonByResources("Configs/Invite"), "{\"a\":1}");
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(reader.ReadJsonByResources("Configs/Empty"), "");
    // Both an empty and a missing file return an empty string; only the log tells them apart, with
    // an additional first line for the missing one.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"file not exit or empty"}));
    // Drops the line logged for the empty file, so that the last comparison sees only what the
    // missing file logs.
    capture.Clear();
    EXPECT_EQ(reader.ReadJsonByResources("Configs/Missing"), "");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"not found json file", "file not exit or empty"}));
}
