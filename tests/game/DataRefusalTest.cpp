// Every loader refuses bad authored data with a message naming the file and the field, and never throws.

#include <cmath>
#include <cctype>
#include <functional>
#include <ostream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/records/Level.h"
#include "game/flow/LevelDatabase.h"
#include "game/records/Prop.h"
#include "game/meta/StoreDatabase.h"
#include "game/meta/UpgradesDatabase.h"

namespace game
{
namespace
{

// A valid catalogue of two props whose ids equal their positions in the array. Prop 1 carries a
// sphere, a capsule and a convex collider so that cases can break each kind: the capsule's height
// of 0.4 is above twice its radius of 0.1, and the four convex points do not share a plane. The
// colours show that both three and four components load.
const char* CATALOGUE = R"({"props": [
  {"id": 0, "name": "crate", "themeId": 0, "cost": 2, "propTemplate": {"mass": 2, "drag": 0, "angularDrag": 0.1,
    "colliders": [{"shape": "box", "center": [0, 0.5, 0], "size": [1, 1, 1]}],
    "parts": [{"shape": "box", "position": [0, 0.5, 0], "scale": [1, 1, 1], "color": [1, 0, 0, 1]}]}},
  {"id": 1, "name": "ball", "themeId": 0, "cost": 1, "propTemplate": {"mass": 1, "drag": 0, "angularDrag": 0.1,
    "colliders": [{"shape": "sphere", "center": [0, 0.2, 0], "radius": 0.2},
                  {"shape": "capsule", "center": [0, 0.2, 0], "radius": 0.1, "height": 0.4},
                  {"shape": "convex", "points": [[0, 0, 0], [0.2, 0, 0], [0, 0.2, 0], [0, 0, 0.2]]}],
    "parts": [{"shape": "sphere", "color": [0, 1, 0]}]}}
]})";

// One customer of the finish scene, copied into the level by Fixture, which overwrites the x
// position. The cart height of 1.8 stands exactly on the lower bound that the case with the small
// cart expects in its message, so lowering it here would break the valid level.
const char* CUSTOMER = R"({"position": [0, 0, 7], "parts": [{"shape": "capsule", "color": [0, 0, 1, 1]}],
  "cartCenter": [0, 1.4, 1.6], "cartSize": [2, 1.8, 2.2], "fillBarOffset": [0, 3, 0]})";

// A level without customers, which the loader would refuse as it stands; Fixture adds three. The
// three placements are just enough for those three customers, so erasing one of them already
// leaves customer 0 with nothing. The prop ids 0 and 1 refer to CATALOGUE.
const char* LEVEL = R"({"themeId": 0, "size": [10, 10],
  "groundMainColor": [0.5, 0.8, 0.4, 1], "groundAdditionalColor": [0.4, 0.7, 0.3, 1],
  "finishTemplate": {"name": "test", "customers": [], "extras": [
     {"position": [5, 0, 10], "parts": [{"shape": "box", "color": [1, 1, 1]}]}]},
  "props": [{"propId": 0, "position": [-5, 0, 0]}, {"propId": 1, "position": [5, 0, 3], "rotation": [0, 90, 0]},
            {"propId": 0, "position": [0, 0, 8]}]})";

// Three upgrade tracks whose stage values rise, so a case breaks the order by changing a single
// number. The first hole-size price is 2, the lowest allowed for that track, while the timer and
// income tracks may start at 0. The first hole-size stage also shows that cameraOffsetMultiplier
// can be left out.
const char* UPGRADES = R"({
  "holeSize": {"title": "Size", "titleCn": "尺寸", "icon": "Icons/Size", "disabledIcon": "Icons/SizeOff",
    "transitionDuration": 0.5, "transitionEase": "BackOut", "stages": [
      {"price": 2, "currencyType": "Money", "holeRadius": 1, "maxSpeed": 6},
      {"price": 10, "currencyType": "Money", "holeRadius": 1.5, "maxSpeed": 7, "cameraOffsetMultiplier": 1.2},
      {"price": 20, "currencyType": "Money", "holeRadius": 2, "maxSpeed": 8, "cameraOffsetMultiplier": 1.4}]},
  "timer": {"title": "Time", "titleCn": "时间", "icon": "Icons/Time", "disabledIcon": "Icons/TimeOff", "stages": [
      {"price": 0, "currencyType": "Money", "seconds": 30}, {"price": 10, "currencyType": "Money", "seconds": 40}]},
  "income": {"title": "Income", "titleCn": "收入", "icon": "Icons/Income", "disabledIcon": "Icons/IncomeOff",
    "stages": [{"price": 0, "currencyType": "Money", "additionalIncome": 0},
               {"price": 15, "currencyType": "Money", "additionalIncome": 1}]}})";

// The look of a real product, kept apart because Fixture puts the same skin into two products. The
// gradient keys run from time 0 to time 1 in rising order, as the loader demands.
const char* SKIN = R"({"holeGradient": [{"time": 0, "color": [0, 0, 0]}, {"time": 1, "color": [0.2, 0.2, 0.2]}],
  "rimColor": [1, 1, 1], "rimWidth": 0.1, "energyColor": [1, 1, 0]})";

// One tab of type Skins with two real products and a placeholder. The real ones get their
// skinObject from Fixture, while skin_soon shows that a placeholder loads without a skin or a
// cost. The order matters: skin_a comes first in the first Skins tab and so must be a real skin.
const char* STORE = R"({"tabs": [{"uniqueId": "tab_a", "name": "Noob", "nameCn": "新手", "type": "Skins",
    "previewType": "Preview_2D", "backgroundColor": [0.2, 0.3, 0.6], "productBackgroundColor": [1, 1, 1]}],
  "products": [
    {"uniqueId": "skin_a", "id": 0, "tabId": 0, "isDummy": false, "name": "A",
     "purchaseType": "InGameCurrency", "currency": "Gems", "cost": 0},
    {"uniqueId": "skin_b", "id": 1, "tabId": 0, "isDummy": false, "name": "B", "openedSprite": "Store/B",
     "purchaseType": "RewardedVideo", "currency": "Gems", "cost": 3},
    {"uniqueId": "skin_soon", "id": 2, "tabId": 0, "isDummy": true, "name": "Soon",
     "purchaseType": "RewardedVideo", "currency": "Gems"}],
  "coinsForAdsAmount": 15})";

// Picks the fixture, the label and the loader that belong together. A new value needs a branch in
// Fixture, Label and LoadError and a place in the list of FixturesLoad; without its branch
// LoadError would return an empty string, which reads as a successful load.
enum class Document
{
    Catalogue,
    Level,
    Upgrades,
    Store,
};

// Parses the texts anew on every call and returns the result by value, so a case can change its
// document freely without affecting the cases that run after it.
base::Json Fixture(Document document)
{
    switch (document)
    {
    case Document::Catalogue:
        return base::Json::parse(CATALOGUE);
    case Document::Level:
    {
        base::Json level = base::Json::parse(LEVEL);
        for (int i = 0; i < 3; ++i)
        {
            base::Json customer = base::Json::parse(CUSTOMER);
            // Spreads the three customers along x at -4, 0 and 4; the height and depth stay as in
            // CUSTOMER.
            customer["position"][0] = -4 + 4 * i;
            level["finishTemplate"]["customers"].push_back(customer);
        }
        return level;
    }
    case Document::Upgrades:
        return base::Json::parse(UPGRADES);
    case Document::Store:
    {
        base::Json store = base::Json::parse(STORE);
        // Only products 0 and 1 get a skin, because product 2 is the placeholder. Each parse
        // yields a separate value, so a case can spoil one product's gradient and leave the
        // other's intact.
        store["products"][0]["skinObject"] = base::Json::parse(SKIN);
        store["products"][1]["skinObject"] = base::Json::parse(SKIN);
        return store;
    }
    }
    return base::Json();
}

// The name the loaders put at the front of their messages. The expected texts in BAD_CASES repeat
// these labels, so both must change together.
const char* Label(Document document)
{
    switch (document)
    {
    case Document::Catalogue:
        return "Props/Test";
    case Document::Level:
        return "Levels/Test";
    case Document::Upgrades:
        return "Upgrades/Test";
    case Document::Store:
        return "Store/Test";
    }
    return "";
}

// The error of loading a document, or "" when it loads. Text loads exercise the parser as well.
std::string LoadError(Document document, const base::Json* json, const std::string* text)
{
    const char* label = Label(document);
    // Must equal the number of props in CATALOGUE. A level is checked against this count alone,
    // without the catalogue itself: ids 0 and 1 pass, and id 7 is refused with a message that
    // quotes the 2.
    const int32_t propCount = 2;
    switch (document)
    {
    case Document::Catalogue:
        // A non-null json goes to the loader for parsed values and text is then ignored; otherwise
        // text is dereferenced. The caller must therefore pass at least one of the two. The other
        // branches choose in the same way.
        return json ? Prop::CatalogueFromJson(*json, label).error : Prop::LoadCatalogue(*text, label).error;
    case Document::Level:
        return json ? Level::FromJson(*json, label, propCount).error : Level::Load(*text, label, propCount).error;
    case Document::Upgrades:
        return json ? UpgradesDatabase::FromJson(*json, label).error : UpgradesDatabase::Load(*text, label).error;
    case Document::Store:
        return json ? StoreDatabase::FromJson(*json, label).error : StoreDatabase::Load(*text, label).error;
    }
    return "";
}

// Guards the refusal cases: if a fixture were already faulty, a case could meet that fault instead
// of the one it introduces. Each document is loaded twice, once as a parsed value and once as
// text.
TEST(DataRefusal, FixturesLoad)
{
    for (Document document : {Document::Catalogue, Document::Level, Document::Upgrades, Document::Store})
    {
        const base::Json json = Fixture(document);
        EXPECT_EQ(LoadError(document, &json, nullptr), "") << Label(document);
        // Writes the same value out as text, so the second load differs from the first only in
        // passing through the parser.
        const std::string text = json.dump();
        EXPECT_EQ(LoadError(document, nullptr, &text), "") << Label(document);
    }
}

// One faulty document and the message it must produce. An entry sets either change or text and
// leaves the other null; if both were set, the test would use change and ignore text.
struct BadCase
{
    // Also forms the test's name through CaseName, so two names must still differ once spaces and
    // punctuation have become underscores.
    const char* name;
    Document document;
    // Changes the valid fixture into the bad document; null for cases given as raw text.
    std::function<void(base::Json&)> change;
    // Raw document text, for faults that only text can carry.
    const char* text;
    // What the message must contain: the file, the field and the fault.
    const char* expected;
};

// JSON text has no way to write NaN, so the cases that need it set the value in a parsed document,
// which goes to the loader without being turned into text.
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// A field nested a hundred thousand deep: refused before a value is built, whatever document it is in.
const std::string DEEP = "{\"themeId\": 0, \"props\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

// Each entry spoils a valid fixture in one respect or gives raw text, and expects part of the
// message, so the end of a long message may be left out. The entries that use DEEP keep a pointer
// into that string. It must therefore be defined above this table, since objects in one file are
// initialised in the order of their definitions, and it must never change afterwards.
const BadCase BAD_CASES[] = {
    // Prop catalogue.
    {"missing cost", Document::Catalogue, [](base::Json& j) { j["props"][0].erase("cost"); }, nullptr,
     "Props/Test: props[0].cost: missing"},
    {"negative cost", Document::Catalogue, [](base::Json& j) { j["props"][0]["cost"] = -1; }, nullptr,
     "Props/Test: props[0].cost: -1 must lie within"},
    {"cost as text", Document::Catalogue, [](base::Json& j) { j["props"][0]["cost"] = "2"; }, nullptr,
     "Props/Test: props[0].cost: must be a whole number"},
    {"fractional cost", Document::Catalogue, [](base::Json& j) { j["props"][0]["cost"] = 2.5; }, nullptr,
     "Props/Test: props[0].cost: must be a whole number"},
    {"mass NaN", Document::Catalogue, [](base::Json& j) { j["props"][0]["propTemplate"]["mass"] = NOT_A_NUMBER; },
     nullptr, "Props/Test: props[0].propTemplate.mass: must be a finite number"},
    {"mass zero", Document::Catalogue, [](base::Json& j) { j["props"][0]["propTemplate"]["mass"] = 0; }, nullptr,
     "Props/Test: props[0].propTemplate.mass: 0 must lie within"},
    {"negative drag", Document::Catalogue, [](base::Json& j) { j["props"][1]["propTemplate"]["drag"] = -0.5; },
     nullptr, "Props/Test: props[1].propTemplate.drag"},
    {"id out of order", Document::Catalogue, [](base::Json& j) { j["props"][1]["id"] = 3; }, nullptr,
     "Props/Test: props[1].id: is 3 but the entry stands at index 1"},
    {"duplicate name", Document::Catalogue, [](base::Json& j) { j["props"][1]["name"] = "crate"; }, nullptr,
     "Props/Test: props[1].name: \"crate\" is used by an earlier prop"},
    {"empty catalogue", Document::Catalogue, [](base::Json& j) { j["props"] = base::Json::array(); }, nullptr,
     "Props/Test: props: must hold at least 1"},
    {"no colliders", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["colliders"] = base::Json::array(); }, nullptr,
     "props[0].propTemplate.colliders: must hold at least 1"},
    {"no parts", Document::Catalogue, [](base::Json& j) { j["props"][0]["propTemplate"].erase("parts"); }, nullptr,
     "props[0].propTemplate.parts: missing"},
    {"unknown collider shape", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["colliders"][0]["shape"] = "cylinder"; }, nullptr,
     "props[0].propTemplate.colliders[0].shape: unknown value \"cylinder\""},
    {"capsule shorter than its caps", Document::Catalogue,
     [](base::Json& j) { j["props"][1]["propTemplate"]["colliders"][1]["height"] = 0.1; }, nullptr,
     "props[1].propTemplate.colliders[1].height: a capsule must be at least twice its radius high"},
    {"flat convex collider", Document::Catalogue,
     [](base::Json& j) { j["props"][1]["propTemplate"]["colliders"][2]["points"][3] = base::Json::parse("[0.2, 0.2, 0]"); },
     nullptr, "props[1].propTemplate.colliders[2].points: the points of a convex collider must span"},
    {"zero part scale", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["parts"][0]["scale"][0] = 0; }, nullptr,
     "props[0].propTemplate.parts[0].scale[0]: 0 must lie within"},
    {"colour above 1", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["parts"][0]["color"][0] = 1.5; }, nullptr,
     "props[0].propTemplate.parts[0].color[0]: 1.5 must lie within [0, 1]"},
    {"colour of two components", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["parts"][0]["color"] = base::Json::parse("[1, 0]"); }, nullptr,
     "parts[0].color: must be a colour"},
    {"unknown part shape", Document::Catalogue,
     [](base::Json& j) { j["props"][0]["propTemplate"]["parts"][0]["shape"] = "torus"; }, nullptr,
     "parts[0].shape: unknown value \"torus\""},
    {"float beyond float range", Document::Catalogue, nullptr,
     R"({"props": [{"id": 0, "name": "a", "themeId": 0, "cost": 1, "propTemplate": {"mass": 1e39}}]})",
     "Props/Test: props[0].propTemplate.mass: must be a finite number"},
    {"catalogue syntax error", Document::Catalogue, nullptr, R"({"props": [)", "Props/Test: not valid JSON"},

    // Level.
    {"unknown prop id", Document::Level, [](base::Json& j) { j["props"][1]["propId"] = 7; }, nullptr,
     "Levels/Test: props[1].propId: unknown prop id 7 (the catalogue holds 2 props)"},
    {"negative prop id", Document::Level, [](base::Json& j) { j["props"][0]["propId"] = -1; }, nullptr,
     "Levels/Test: props[0].propId: unknown prop id -1"},
    {"prop id beyond 32 bits", Document::Level, [](base::Json& j) { j["props"][0]["propId"] = 3000000000LL; },
     nullptr, "Levels/Test: props[0].propId: 3000000000 must lie within"},
    {"no placements", Document::Level, [](base::Json& j) { j["props"] = base::Json::array(); }, nullptr,
     "Levels/Test: props: must hold at least 1 element(s), holds 0"},
    {"placements missing", Document::Level, [](base::Json& j) { j.erase("props"); }, nullptr,
     "Levels/Test: props: missing"},
    {"fewer placements than a third per customer", Document::Level, [](base::Json& j) { j["props"].erase(2); },
     nullptr, "Levels/Test: props: the level's 2 placements leave customer 0 of the finish scene nothing"},
    {"position as text", Document::Level, [](base::Json& j) { j["props"][0]["position"] = "0,0,0"; }, nullptr,
     "Levels/Test: props[0].position: must be an array of 3 numbers"},
    {"position NaN", Document::Level, [](base::Json& j) { j["props"][2]["position"][2] = NOT_A_NUMBER; }, nullptr,
     "Levels/Test: props[2].position[2]: must be a finite number"},
    {"position far out", Document::Level, [](base::Json& j) { j["props"][2]["position"][0] = 1e6; }, nullptr,
     "Levels/Test: props[2].position[0]: 1000000.0 must lie within [-10000, 10000]"},
    {"ground colour missing", Document::Level, [](base::Json& j) { j.erase("groundAdditionalColor"); }, nullptr,
     "Levels/Test: groundAdditionalColor: missing"},
    {"finish scene missing", Document::Level, [](base::Json& j) { j.erase("finishTemplate"); }, nullptr,
     "Levels/Test: finishTemplate: missing"},
    {"finish scene without customers", Document::Level,
     [](base::Json& j) { j["finishTemplate"]["customers"] = base::Json::array(); }, nullptr,
     "Levels/Test: finishTemplate.customers: must hold at least 1"},
    {"too many customers", Document::Level,
     [](base::Json& j) {
         // Two copies of customer 0 raise the count from 3 to 5, above the limit of 4. They are
         // valid customers in themselves, so the number is the only fault.
         for (int i = 0; i < 2; ++i)
         {
             j["finishTemplate"]["customers"].push_back(j["finishTemplate"]["customers"][0]);
         }
     },
     nullptr, "Levels/Test: finishTemplate.customers: holds 5 customers; a finish scene serves at most 4"},
    {"cart too small to land in", Document::Level,
     [](base::Json& j) { j["finishTemplate"]["customers"][1]["cartSize"][1] = 1.0; }, nullptr,
     "Levels/Test: finishTemplate.customers[1].cartSize[1]: 1.0 must lie within [1.8, 1000]"},
    {"extra without look", Document::Level,
     [](base::Json& j) { j["finishTemplate"]["extras"][0]["parts"] = base::Json::array(); }, nullptr,
     "Levels/Test: finishTemplate.extras[0].parts: must hold at least 1"},
    {"document is not an object", Document::Level, nullptr, "[1, 2, 3]", "Levels/Test: document: must be an object"},
    {"level syntax error", Document::Level, nullptr, R"({"themeId": 0,, })", "Levels/Test: not valid JSON"},
    {"number overflow", Document::Level, nullptr, R"({"themeId": 1e999})", "Levels/Test: not valid JSON"},
    {"level nested too deep", Document::Level, nullptr, DEEP.c_str(), "Levels/Test: nested deeper than 64 levels"},
    {"catalogue nested too deep", Document::Catalogue, nullptr, DEEP.c_str(), "Props/Test: nested deeper than 64 levels"},
    {"upgrades nested too deep", Document::Upgrades, nullptr, DEEP.c_str(), "Upgrades/Test: nested deeper than 64 levels"},
    {"store nested too deep", Document::Store, nullptr, DEEP.c_str(), "Store/Test: nested deeper than 64 levels"},

    // Upgrades.
    {"hole-size price below 2", Document::Upgrades, [](base::Json& j) { j["holeSize"]["stages"][0]["price"] = 1; },
     nullptr, "Upgrades/Test: holeSize.stages[0].price: a hole-size price must be at least 2"},
    {"hole radius not rising", Document::Upgrades,
     [](base::Json& j) { j["holeSize"]["stages"][2]["holeRadius"] = 1.5; }, nullptr,
     "Upgrades/Test: holeSize.stages[2].holeRadius: must be above the previous stage's value"},
    {"speed falling", Document::Upgrades, [](base::Json& j) { j["holeSize"]["stages"][1]["maxSpeed"] = 5; }, nullptr,
     "Upgrades/Test: holeSize.stages[1].maxSpeed: must not be below the previous stage's value"},
    {"hole radius negative", Document::Upgrades,
     [](base::Json& j) { j["holeSize"]["stages"][0]["holeRadius"] = -1; }, nullptr,
     "Upgrades/Test: holeSize.stages[0].holeRadius: -1 must lie within"},
    {"timer of no seconds", Document::Upgrades, [](base::Json& j) { j["timer"]["stages"][0]["seconds"] = 0; }, nullptr,
     "Upgrades/Test: timer.stages[0].seconds: 0 must lie within"},
    {"income not rising", Document::Upgrades,
     [](base::Json& j) { j["income"]["stages"][1]["additionalIncome"] = 0; }, nullptr,
     "Upgrades/Test: income.stages[1].additionalIncome: must be above the previous stage's value"},
    {"price falling", Document::Upgrades, [](base::Json& j) { j["holeSize"]["stages"][2]["price"] = 5; }, nullptr,
     "Upgrades/Test: holeSize.stages[2].price: must not be below the previous stage's price"},
    {"no stages", Document::Upgrades, [](base::Json& j) { j["income"]["stages"] = base::Json::array(); }, nullptr,
     "Upgrades/Test: income.stages: must hold at least 1"},
    {"unknown ease", Document::Upgrades, [](base::Json& j) { j["holeSize"]["transitionEase"] = "Bouncy"; }, nullptr,
     "Upgrades/Test: holeSize.transitionEase: unknown value \"Bouncy\""},
    {"unknown currency", Document::Upgrades, [](base::Json& j) { j["timer"]["stages"][1]["currencyType"] = "Gold"; },
     nullptr, "Upgrades/Test: timer.stages[1].currencyType: unknown value \"Gold\""},
    {"timer missing", Document::Upgrades, [](base::Json& j) { j.erase("timer"); }, nullptr, "Upgrades/Test: timer: missing"},
    {"icon path escaping", Document::Upgrades, [](base::Json& j) { j["income"]["icon"] = "../secret"; }, nullptr,
     "Upgrades/Test: income.icon: \"../secret\" is not a resource path"},

    // Store.
    {"product of an unknown tab", Document::Store, [](base::Json& j) { j["products"][1]["tabId"] = 5; }, nullptr,
     "Store/Test: products[1].tabId: tab 5 does not exist (1 tabs)"},
    {"duplicate product id", Document::Store, [](base::Json& j) { j["products"][1]["uniqueId"] = "skin_a"; }, nullptr,
     "Store/Test: products[1].uniqueId: \"skin_a\" is used by an earlier product"},
    {"duplicate product number", Document::Store, [](base::Json& j) { j["products"][2]["id"] = 0; }, nullptr,
     "Store/Test: products[2].id: 0 is used by an earlier product"},
    {"negative product cost", Document::Store, [](base::Json& j) { j["products"][1]["cost"] = -3; }, nullptr,
     "Store/Test: products[1].cost: -3 must lie within"},
    {"real product without skin", Document::Store, [](base::Json& j) { j["products"][1].erase("skinObject"); }, nullptr,
     "Store/Test: products[1].skinObject: missing"},
    {"placeholder as default skin", Document::Store,
     [](base::Json& j) {
         // Gives the product the form of skin_soon, a placeholder without a skin, which loads well
         // in third place. The refusal thus comes from its position as the first product of the
         // first Skins tab and not from the missing skin.
         j["products"][0]["isDummy"] = true;
         j["products"][0].erase("skinObject");
     },
     nullptr, "Store/Test: tabs[0]: the first product of the first Skins tab (\"skin_a\") must be a real skin"},
    {"first tab empty", Document::Store,
     [](base::Json& j) {
         // Copies the whole tab, including its type, so the first tab of type Skins is still tab 0
         // after the products have moved away.
         j["tabs"].push_back(j["tabs"][0]);
         // Gives the copy an id of its own, so that the two tabs do not share one and the empty
         // tab stays the only fault.
         j["tabs"][1]["uniqueId"] = "tab_b";
         // Moves every product to the new tab. Index 1 exists by now, so the references are valid
         // and tab 0 is left with nothing.
         for (base::Json& product : j["products"])
         {
             product["tabId"] = 1;
         }
     },
     nullptr, "Store/Test: tabs[0]: the first tab of type Skins has no products"},
    {"gradient keys out of order", Document::Store,
     [](base::Json& j) {
         // The first key moves from 0 to 0.5 because a second key could only lie before time 0 by
         // being negative. With 0.5 followed by 0.2, both times stay between 0 and 1 and only
         // their order is wrong; the message names the later key, index 1.
         j["products"][0]["skinObject"]["holeGradient"][0]["time"] = 0.5;
         j["products"][0]["skinObject"]["holeGradient"][1]["time"] = 0.2;
     },
     nullptr,
     "Store/Test: products[0].skinObject.holeGradient[1].time: must not be before the previous key's time"},
    {"gradient without keys", Document::Store,
     [](base::Json& j) { j["products"][1]["skinObject"]["holeGradient"] = base::Json::array(); }, nullptr,
     "Store/Test: products[1].skinObject.holeGradient: must be an array of 1 to 8 keys"},
    {"3D preview without a stage", Document::Store, [](base::Json& j) { j["tabs"][0]["previewType"] = "Preview_3D"; },
     nullptr, "Store/Test: tabs[0].previewStageObject: missing"},
    {"sprite path absolute", Document::Store, [](base::Json& j) { j["products"][1]["openedSprite"] = "/etc/passwd"; },
     nullptr, "Store/Test: products[1].openedSprite: \"/etc/passwd\" is not a resource path"},
    {"negative video gems", Document::Store, [](base::Json& j) { j["coinsForAdsAmount"] = -1; }, nullptr,
     "Store/Test: coinsForAdsAmount: -1 must lie within"},
    {"unknown tab type", Document::Store, [](base::Json& j) { j["tabs"][0]["type"] = "Hats"; }, nullptr,
     "Store/Test: tabs[0].type: unknown value \"Hats\""},
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// BadCase. Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadCase& bad, std::ostream* out)
{
    *out << bad.name;
}

// Adds no state of its own; it only ties the test body below to the BadCase that GoogleTest
// supplies through GetParam.
class DataRefusalCase : public ::testing::TestWithParam<BadCase>
{
};

// Runs once for each entry of BAD_CASES: builds the faulty document, loads it with the loader of
// its kind, and looks for the expected text in the error.
TEST_P(DataRefusalCase, NamesTheFileAndField)
{
    const BadCase& bad = GetParam();
    std::string error;
    // An empty std::function converts to false, which marks a case given as raw text.
    if (bad.change)
    {
        base::Json json = Fixture(bad.document);
        bad.change(json);
        // Passes the changed value directly and not as text, so values such as NaN or the number
        // 1e6 reach the field checks exactly as the case set them.
        error = LoadError(bad.document, &json, nullptr);
    }
    else
    {
        // An entry without change must have text, because building a std::string from a null
        // pointer is undefined behaviour.
        const std::string text = bad.text;
        error = LoadError(bad.document, nullptr, &text);
    }
    // A document that loads gives an empty error, in which no expected text can be found, so a
    // fault that goes unnoticed fails here too. Both texts are printed because the search alone
    // would not show how they differ.
    EXPECT_NE(error.find(bad.expected), std::string::npos) << "error: " << error << "\nexpected: " << bad.expected;
}

// Turns a case name into one GoogleTest accepts, which allows only letters, digits and
// underscores: "cost as text" becomes "cost_as_text".
std::string CaseName(const ::testing::TestParamInfo<BadCase>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c)
    {
        // The cast is needed because std::isalnum is undefined for negative values other than EOF,
        // and a plain char may be negative.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// Makes a separate test of each entry, so one failure does not hide the others and a single case
// can be run by name, for example Loaders/DataRefusalCase.NamesTheFileAndField/missing_cost.
INSTANTIATE_TEST_SUITE_P(Loaders, DataRefusalCase, ::testing::ValuesIn(BAD_CASES), CaseName);

// The database names the missing file, and checks ids that only make sense across files.
TEST(DataRefusal, DatabaseNamesMissingAndMismatchedFiles)
{
    // The theme list has one entry, so 0 is the only valid theme id. The second level is a path
    // for which read below has no text.
    const std::string database =
        R"({"themes": ["City"], "props": "Props/Test", "levels": ["Levels/Test", "Levels/Missing"]})";
    base::Json level = Fixture(Document::Level);
    // Stands in for the resource files. It holds level by reference and writes it out at each
    // call, so later edits to level show up in the next load without a new reader. Returning
    // nullopt tells the database that a file does not exist.
    const auto read = [&level](const std::string& path) -> std::optional<std::string> {
        if (path == "Props/Test")
        {
            return std::string(CATALOGUE);
        }
        if (path == "Levels/Test")
        {
            return level.dump();
        }
        return std::nullopt;
    };
    // The first level is sound, so the message must point at index 1 and at the database, which
    // holds the broken reference, and not at the level.
    EXPECT_EQ(LevelDatabase::Load(database, "Levels/LevelDatabase", read).error,
              "Levels/LevelDatabase: levels[1]: the level \"Levels/Missing\" does not exist");

    // Drops the missing level. The load that follows must succeed, which shows that the later
    // refusals come only from what is changed after it.
    const std::string oneLevel = R"({"themes": ["City"], "props": "Props/Test", "levels": ["Levels/Test"]})";
    EXPECT_TRUE(LevelDatabase::Load(oneLevel, "Levels/LevelDatabase", read).Ok());

    // A theme id can be checked only once the theme list is known. The message now starts with the
    // level's own path, since the wrong value stands in that file.
    level["themeId"] = 4;
    EXPECT_EQ(LevelDatabase::Load(oneLevel, "Levels/LevelDatabase", read).error,
              "Levels/Test: themeId: theme 4 does not exist (1 themes)");
    // Restores the valid id, because read still refers to this level and the next load would
    // otherwise be refused for its theme.
    level["themeId"] = 0;

    // A level worth nothing would divide its progress by zero.
    base::Json catalogue = base::Json::parse(CATALOGUE);
    // The level places props 0, 1 and 0, normally worth 2 + 1 + 2 = 5. Both costs must be zero to
    // bring the sum to 0. A cost of 0 is valid for a single prop, so the refusal comes from the
    // level's total.
    catalogue["props"][0]["cost"] = 0;
    catalogue["props"][1]["cost"] = 0;
    // Replaces only the catalogue and leaves other paths to read. It captures by reference, so
    // catalogue and read must outlive it.
    const auto readFree = [&](const std::string& path) -> std::optional<std::string> {
        return path == "Props/Test" ? std::optional<std::string>(catalogue.dump()) : read(path);
    };
    EXPECT_EQ(LevelDatabase::Load(oneLevel, "Levels/LevelDatabase", readFree).error,
              "Levels/Test: props: the placements are worth 0 in all; a level must be worth between 1 and 2147483647");

    // The reader has no text for this path either, yet the expected message concerns its form: the
    // rule for resource paths is applied ahead of any complaint about a missing file. The dots are
    // what breaks the rule.
    const std::string escaping = R"({"themes": ["City"], "props": "../Props/Test", "levels": ["Levels/Test"]})";
    EXPECT_EQ(LevelDatabase::Load(escaping, "Levels/LevelDatabase", read).error,
              "Levels/LevelDatabase: props: \"../Props/Test\" is not a resource path (names of letters, digits, '_' "
              "and '-' joined by '/')");
}

} // namespace
} // namespace game
