/*
 * Builds the live upgrades from the upgrades document and gives typed access to the registered
 * ones. Load reads the text, has UpgradesDatabase parse it and hands the result to Create, which
 * makes one object per upgrade type. Neither registers anything: the caller does that with the
 * returned list, and HoleSize, Timer and Income ask UpgradesController, not this list.
 */
#include "game/meta/UpgradeFactory.h"

#include <utility>

#include "engine/core/Resources.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/meta/TimerUpgrade.h"

namespace game
{

// The match is exact and case-sensitive. "CubicOut" finds its curve, while "cubicOut" or an empty
// name gives Linear without an error.
gamekit::Ease UpgradeFactory::EaseFromName(const std::string& name)
{
    using gamekit::Ease;
    static const std::pair<const char*, Ease> NAMES[] = {
        {"Linear", Ease::Linear},       {"SineIn", Ease::SineIn},     {"SineOut", Ease::SineOut},
        {"SineInOut", Ease::SineInOut}, {"QuadIn", Ease::QuadIn},     {"QuadOut", Ease::QuadOut},
        {"QuadInOut", Ease::QuadInOut}, {"CubicIn", Ease::CubicIn},   {"CubicOut", Ease::CubicOut},
        {"CubicInOut", Ease::CubicInOut}, {"ExpoIn", Ease::ExpoIn},   {"ExpoOut", Ease::ExpoOut},
        {"BackIn", Ease::BackIn},       {"BackOut", Ease::BackOut},   {"BackInOut", Ease::BackInOut},
    };
    for (const auto& [text, ease] : NAMES)
    {
        if (name == text)
        {
            return ease;
        }
    }
    return Ease::Linear;
}

std::vector<std::shared_ptr<gamekit::BaseUpgrade>> UpgradeFactory::Create(const UpgradesDatabase& catalogue)
{
    std::vector<std::shared_ptr<gamekit::BaseUpgrade>> upgrades;
    // Only the hole size upgrade takes the transition settings, its duration and easing.
    upgrades.push_back(std::make_shared<HoleSizeUpgrade>(catalogue.holeSize, catalogue.transitionDuration,
                                                         EaseFromName(catalogue.transitionEase)));
    upgrades.push_back(std::make_shared<TimerUpgrade>(catalogue.timer));
    upgrades.push_back(std::make_shared<IncomeUpgrade>(catalogue.income));
    return upgrades;
}

base::Result<std::vector<std::shared_ptr<gamekit::BaseUpgrade>>> UpgradeFactory::Load(const std::string& resource)
{
    using Result = base::Result<std::vector<std::shared_ptr<gamekit::BaseUpgrade>>>;
    const std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text)
    {
        return Result::Failure(resource + ": the upgrades document does not exist");
    }
    base::Result<UpgradesDatabase> catalogue = UpgradesDatabase::Load(*text, resource);
    if (!catalogue.Ok())
    {
        // The parser's error is passed on unchanged, and no upgrade is created from a document
        // that failed to load.
        return Result::Failure(catalogue.error);
    }
    return Result::Success(Create(*catalogue.value));
}

// Looks the upgrade up by type on each call, so the result reflects what the registry holds at
// that moment.
HoleSizeUpgrade* UpgradeFactory::HoleSize()
{
    return gamekit::UpgradesController::GetUpgrade<HoleSizeUpgrade>(UpgradeType::HoleSize);
}

TimerUpgrade* UpgradeFactory::Timer()
{
    return gamekit::UpgradesController::GetUpgrade<TimerUpgrade>(UpgradeType::Timer);
}

IncomeUpgrade* UpgradeFactory::Income()
{
    return gamekit::UpgradesController::GetUpgrade<IncomeUpgrade>(UpgradeType::Income);
}

} // namespace game
