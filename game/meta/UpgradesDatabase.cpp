/*
 * Turns the upgrades document into a checked catalogue and finds the largest hole radius in it.
 * Load parses the text and hands the document to FromJson, which reads the three ladders through
 * one shared reader that records failures. The checks between stages run only after the field
 * reads have succeeded, so they compare values that were really read. FromJson ignores what the
 * check helpers return; the reader's failure state decides whether the caller gets the catalogue
 * or the error.
 */
#include "game/meta/UpgradesDatabase.h"

#include <algorithm>

namespace game
{

namespace
{

// Stage values that must rise from one stage to the next (strictly when `strict`).
template <typename TStage, typename TValue>
bool CheckRising(base::FieldReader& reader, const UpgradeDefinition<TStage>& upgrade, std::string_view field,
                 std::string_view name, TValue TStage::*member, bool strict)
{
    // Starts at 1 because each stage is compared with the one before it, so a ladder of zero or
    // one stage passes. Values 1, 2, 2 fail at stage 2 when strict and pass otherwise.
    for (std::size_t i = 1; i < upgrade.stages.size(); ++i)
    {
        const TValue previous = upgrade.stages[i - 1].*member;
        const TValue current = upgrade.stages[i].*member;
        if (current < previous || (strict && current == previous))
        {
            return reader.Fail(base::FieldReader::Field(base::FieldReader::Element(base::FieldReader::Field(field, "stages"), i), name),
                               std::string(strict ? "must be above" : "must not be below") +
                                   " the previous stage's value");
        }
    }
    return true;
}

// Prices after stage 0 never fall; stage 0 is where everyone starts and is never bought.
template <typename TStage>
bool CheckPrices(base::FieldReader& reader, const UpgradeDefinition<TStage>& upgrade, std::string_view field)
{
    // Starts at 2, so stage 1 is not compared with stage 0: prices 500, 100, 200 pass, while 500,
    // 200, 100 fail at stage 2.
    for (std::size_t i = 2; i < upgrade.stages.size(); ++i)
    {
        if (upgrade.stages[i].price < upgrade.stages[i - 1].price)
        {
            return reader.Fail(
                base::FieldReader::Field(base::FieldReader::Element(base::FieldReader::Field(field, "stages"), i), "price"),
                "must not be below the previous stage's price");
        }
    }
    return true;
}

} // namespace

float UpgradesDatabase::LargestHoleRadius() const
{
    // 0 is also the result for a catalogue without stages. Scanning them all keeps the answer
    // right even for a catalogue that was filled in without the loader's rising check.
    float largest = 0.0f;
    for (const HoleSizeUpgradeStage& stage : holeSize.stages)
    {
        largest = std::max(largest, stage.holeRadius);
    }
    return largest;
}

base::Result<UpgradesDatabase> UpgradesDatabase::Load(std::string_view text, std::string_view label)
{
    return base::ParseThenLoad<UpgradesDatabase>(text, label, [&](const base::Json& document) { return FromJson(document, label); });
}

base::Result<UpgradesDatabase> UpgradesDatabase::FromJson(const base::Json& document, std::string_view label)
{
    base::FieldReader reader(label);
    UpgradesDatabase catalogue;
    if (const base::Json* holeSize = reader.ReadObject(document, "", "holeSize"))
    {
        UpgradeDefinition<HoleSizeUpgradeStage>::Read(reader, *holeSize, "holeSize", UpgradeType::HoleSize,
                                                      catalogue.holeSize);
        reader.ReadFloat(*holeSize, "holeSize", "transitionDuration", catalogue.transitionDuration, 0.0f, 60.0f);
        int ease = 0;
        // The reader yields an index into EASE_NAMES, used only when the read succeeded; otherwise
        // the default name stays.
        if (reader.ReadEnum(*holeSize, "holeSize", "transitionEase", EASE_NAMES, ease))
        {
            catalogue.transitionEase = std::string(EASE_NAMES[ease]);
        }
    }
    if (const base::Json* timer = reader.ReadObject(document, "", "timer"))
    {
        UpgradeDefinition<TimerUpgradeStage>::Read(reader, *timer, "timer", UpgradeType::Timer, catalogue.timer);
    }
    if (const base::Json* income = reader.ReadObject(document, "", "income"))
    {
        UpgradeDefinition<IncomeUpgradeStage>::Read(reader, *income, "income", UpgradeType::Income,
                                                    catalogue.income);
    }
    if (!reader.Failed())
    {
        // Stage 0 is included here, unlike in CheckPrices. In whole numbers a price of 1 would
        // halve to 0, while 2 still gives 1.
        for (std::size_t i = 0; i < catalogue.holeSize.stages.size(); ++i)
        {
            if (catalogue.holeSize.stages[i].price < 2)
            {
                reader.Fail(base::FieldReader::Field(base::FieldReader::Element("holeSize.stages", i), "price"),
                            "a hole-size price must be at least 2: the hole grows at half the next price");
                break;
            }
        }
        // Radius, seconds and additional income must grow with every stage; speed and camera
        // offset may stay level but not fall.
        CheckRising(reader, catalogue.holeSize, "holeSize", "holeRadius", &HoleSizeUpgradeStage::holeRadius, true);
        CheckRising(reader, catalogue.holeSize, "holeSize", "maxSpeed", &HoleSizeUpgradeStage::maxSpeed, false);
        CheckRising(reader, catalogue.holeSize, "holeSize", "cameraOffsetMultiplier",
                    &HoleSizeUpgradeStage::cameraOffsetMultiplier, false);
        CheckRising(reader, catalogue.timer, "timer", "seconds", &TimerUpgradeStage::seconds, true);
        CheckRising(reader, catalogue.income, "income", "additionalIncome", &IncomeUpgradeStage::additionalIncome,
                    true);
        CheckPrices(reader, catalogue.holeSize, "holeSize");
        CheckPrices(reader, catalogue.timer, "timer");
        CheckPrices(reader, catalogue.income, "income");
    }
    // Covers the field reads as well as the checks between stages, so a partly filled catalogue is
    // not handed out as a success.
    if (reader.Failed())
    {
        return base::Result<UpgradesDatabase>::Failure(reader.Error());
    }
    return base::Result<UpgradesDatabase>::Success(std::move(catalogue));
}

} // namespace game
