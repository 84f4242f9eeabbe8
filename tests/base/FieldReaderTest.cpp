/*
 * Checks how JSON fields are read into typed values and how a problem is worded from the
 * document's name, the path and the offending value. Lookups on a reader bound to a value return a
 * fallback when the field is bad, while required reads are handed the object and its path, fill an
 * output variable and return a bool. Either way the problem lands in the reader's Error(), so the
 * table tests build a new reader for each case. Probing with Member, Item and EachMember records
 * nothing, yet a reader reached that way can still report into the one it came from.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FieldReader.h"

namespace base::test
{
namespace
{
TEST(FieldReader, NamesTheFileAndFieldOfTheFirstProblem)
{
    // count is 2^32 + 1, which a cast to 32 bits would quietly turn into 1, so the range has to be
    // checked before narrowing.
    const Json json = Json::parse(
        R"({"count": 4294967297, "speed": "fast", "tint": "#GG0000", "items": [{"size": [1, 2]}], "kind": "Cube",
            "path": "../secret", "ratio": 2.5})");
    struct Case
    {
        std::function<void(FieldReader&)> read;
        const char* error;
    };
    const Case cases[] = {
        {[](FieldReader& r) { r.Int("count", 0); }, "Test: count: 4294967297 must lie within [-2147483648, 2147483647]"},
        {[](FieldReader& r) { r.Float("speed", 0); }, "Test: speed: must be a number, not \"fast\""},
        {[](FieldReader& r) { r.Color("tint", {}); }, "Test: tint: must be a colour"},
        {[](FieldReader& r) { r.Child("items").Element(0).Vec3("size", {}); },
         "Test: items[0].size: must be an array of 3 numbers, not [1,2]"},
        {[](FieldReader& r) { r.RequiredString("name"); }, "Test: name: missing"},
        {[](FieldReader& r) { r.Float("ratio", 0, 0, 1); }, "Test: ratio: 2.5 must lie within [0, 1]"},
        {[](FieldReader& r) {
             // Required reads take the object as an argument, so the reader's own value is passed
             // back in through Json(). The empty path makes the message start at the field name.
             int kind = 0;
             r.ReadEnum(r.Json(), "", "kind", {"Box", "Sphere"}, kind);
         },
         "Test: kind: unknown value \"Cube\" (expected one of Box, Sphere)"},
        {[](FieldReader& r) {
             std::string path;
             r.ReadResourcePath(r.Json(), "", "path", path);
         },
         "Test: path: \"../secret\" is not a resource path"},
        {[](FieldReader& r) {
             float speed = 0;
             r.ReadFloat(r.Json(), "", "nothing", speed, 0, 1);
         },
         "Test: nothing: missing"},
    };
    for (const Case& c : cases)
    {
        FieldReader reader(json, "Test");
        c.read(reader);
        // rfind with position 0 can match only at the very start, so each expected text is a
        // prefix and the message may go on after it.
        EXPECT_EQ(reader.Error().rfind(c.error, 0), 0u) << reader.Error();
    }
}

TEST(FieldReader, ReadersStandingBelowTheDocumentWriteTheSameMessage)
{
    const Json json = Json::parse(R"({"speed": "fast"})");
    // This reader is bound to the component itself and is told where it stands. The second one
    // below knows only the document's name and gets the same path with the read.
    FieldReader component(json, "Templates/Fan", "components[2]");
    component.Float("speed", 0);
    FieldReader document("Templates/Fan");
    float speed = 0;
    document.ReadFloat(json, "components[2]", "speed", speed, 0, 1);
    EXPECT_EQ(component.Error(), "Templates/Fan: components[2].speed: must be a number, not \"fast\"");
    EXPECT_EQ(document.Error(), component.Error());
    EXPECT_EQ(component.Where(), "Templates/Fan: components[2]");
}

TEST(FieldReader, OneColourGrammarForLookupsAndRequiredReads)
{
    struct Case
    {
        // Raw JSON that is pasted into an object below, so text values bring their own quotes.
        const char* text;
        bool ok;
        glm::vec4 color;
    };
    // Each hex pair is divided by 255, in either letter case: 80 is 128, giving 128/255. A missing
    // alpha becomes 1. Arrays need three or four numbers from 0 to 1, so 2 and -0.1 are refused,
    // and the three-digit #F00 is not expanded.
    const Case cases[] = {
        {R"("#FF0000")", true, {1, 0, 0, 1}},
        {R"("#FF000080")", true, {1, 0, 0, 128.0f / 255.0f}},
        {R"("#ff8000")", true, {1, 128.0f / 255.0f, 0, 1}},
        {"[0.5, 0, 1]", true, {0.5f, 0, 1, 1}},
        {"[0, 0, 0, 0.25]", true, {0, 0, 0, 0.25f}},
        {"[2, 0, 0]", false, {}},
        {"[-0.1, 0, 0]", false, {}},
        {"[1, 0]", false, {}},
        {"[1, 0, 0, 1, 1]", false, {}},
        {R"("#F00")", false, {}},
        {R"("#GG0000")", false, {}},
        {R"("red")", false, {}},
        {"7", false, {}},
    };
    for (const Case& c : cases)
    {
        const Json json = Json::parse(std::string(R"({"color": )") + c.text + "}");
        FieldReader lookup(json, "Test");
        // 9 is no valid channel value, so a fallback cannot be mistaken for a parsed colour.
        const glm::vec4 looked = lookup.Color("color", glm::vec4(9.0f));
        FieldReader required("Test");
        glm::vec4 read(9.0f);
        required.ReadColor(json, "", "color", read);
        EXPECT_EQ(lookup.Ok(), c.ok) << c.text << ": " << lookup.Error();
        EXPECT_EQ(required.Ok(), c.ok) << c.text << ": " << required.Error();
        if (c.ok)
        {
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_NEAR(looked[i], c.color[i], 1e-6f) << c.text;
                EXPECT_NEAR(read[i], c.color[i], 1e-6f) << c.text;
            }
        }
        else
        {
            EXPECT_EQ(looked, glm::vec4(9.0f)) << c.text;
            // Both readers carry the name "Test" and reach the same path, so the two messages must
            // agree to the letter.
            EXPECT_EQ(lookup.Error(), required.Error());
        }
    }
}

TEST(FieldReader, LookupsKeepGoodFieldsAfterABadOneButRequiredReadsStop)
{
    const Json json = Json::parse(R"({"bad": "x", "good": 3, "also": 4})");
    FieldReader lookups(json, "Test");
    lookups.Float("bad", 0);
    EXPECT_EQ(lookups.Int("good", 0), 3);
    EXPECT_EQ(lookups.Error(), "Test: bad: must be a number, not \"x\"");

    FieldReader document("Test");
    float bad = 0;
    int32_t also = 0;
    // This failure sticks to the reader: the next read returns false although "also" holds a valid
    // 4, and its output keeps the 0 it started with.
    EXPECT_FALSE(document.ReadFloat(json, "", "bad", bad, 0, 1));
    EXPECT_FALSE(document.ReadInt(json, "", "also", also));
    EXPECT_EQ(also, 0);
}

TEST(FieldReader, ProbesTellWhatAValueIsAndRecordNothing)
{
    // The last array item is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one;
    // a plain cast would make it -1.
    const Json json = Json::parse(R"({"b": "text", "a": [1, 2.5, 18446744073709551615], "c": null, "d": true})");
    const FieldReader fields(json, "Test");
    EXPECT_TRUE(fields.Member("b").IsText());
    EXPECT_EQ(fields.Member("b").AsText(), "text");
    EXPECT_EQ(fields.Member("a").Size(), 3u);
    EXPECT_TRUE(fields.Member("a").Item(0).IsWholeNumber());
    EXPECT_FALSE(fields.Member("a").Item(1).IsWholeNumber());
    EXPECT_DOUBLE_EQ(fields.Member("a").Item(1).AsNumber(), 2.5);
    EXPECT_EQ(fields.Member("a").Item(2).AsWholeNumber(), INT64_MAX); // beyond int64: its largest, never negative
    // Index 3 is one past the end of the three items. Like an unknown key, it gives an absent
    // value rather than a problem.
    EXPECT_TRUE(fields.Member("a").Item(3).IsAbsent());
    EXPECT_TRUE(fields.Member("missing").IsAbsent());
    EXPECT_EQ(fields.Member("b").AsNumber(), 0.0);
    EXPECT_TRUE(fields.Member("d").AsFlag());
    EXPECT_EQ(fields.Member("a").Dump(), "[1,2.5,18446744073709551615]");

    std::vector<std::string> seen;
    // Returning false ends the walk. The null under "c" counts as absent, so the visit stops there
    // and "d" is not reached; "c" is still listed because the key is stored before the check.
    fields.EachMember([&](const std::string& key, const FieldReader& value) {
        seen.push_back(key);
        return !value.IsAbsent();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "c"})); // written order, stopped by the visitor
    EXPECT_TRUE(fields.Ok());

    // A probe's reader still words a problem with its path.
    FieldReader reader(json, "Test");
    // Fail is called on a reader derived from this one, yet the problem shows up in the original,
    // so both share one record. The empty field name ends the path at a[1].
    reader.Member("a").Item(1).Fail("", "must be whole");
    EXPECT_EQ(reader.Error(), "Test: a[1]: must be whole");
}

TEST(FieldReader, ASyntaxErrorIsTheProblemAndNothingThrows)
{
    FieldReader reader("Levels/Level_00");
    Json document;
    EXPECT_FALSE(reader.Parse("{\"size\": [1, 2", document));
    EXPECT_EQ(reader.Error().rfind("Levels/Level_00: not valid JSON", 0), 0u) << reader.Error();
    const Json three = Json::parse("3");
    // Binding to something other than an object is already a problem, before any field is asked
    // for. Lookups then still return their fallback.
    FieldReader notAnObject(three, "Test");
    EXPECT_EQ(notAnObject.Error(), "Test: must be an object, not 3");
    EXPECT_EQ(notAnObject.Float("x", 1.5f), 1.5f);
}
} // namespace
} // namespace base::test
