#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/LevelDatabase.h"
#include "game/meta/StoreDatabase.h"
#include "game/meta/UpgradesDatabase.h"

namespace game::test
{

/// The shipped data folder: SINKHAVEN_DATA when set, else the source tree's data/.
inline std::string DataDirectory()
{
    const char* folder = std::getenv("SINKHAVEN_DATA");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string(SINKHAVEN_SOURCE_DIR) + "/data";
}

/// Reads a shipped resource by path without extension, as the game's resources do.
inline std::optional<std::string> ReadResource(const std::string& path)
{
    std::ifstream file(DataDirectory() + "/" + path + ".json", std::ios::binary);
    if (!file)
    {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The shipped level database; fails the calling test when it does not load.
inline LevelDatabase ShippedLevels()
{
    const std::optional<std::string> text = ReadResource("Levels/LevelDatabase");
    EXPECT_TRUE(text.has_value());
    base::Result<LevelDatabase> result = LevelDatabase::Load(text.value_or(""), "Levels/LevelDatabase", ReadResource);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.Ok() ? std::move(*result.value) : LevelDatabase();
}

/// The shipped upgrades; fails the calling test when they do not load.
inline UpgradesDatabase ShippedUpgrades()
{
    base::Result<UpgradesDatabase> result =
        UpgradesDatabase::Load(ReadResource("Upgrades/Upgrades").value_or(""), "Upgrades/Upgrades");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.Ok() ? std::move(*result.value) : UpgradesDatabase();
}

/// The shipped store; fails the calling test when it does not load.
inline StoreDatabase ShippedStore()
{
    base::Result<StoreDatabase> result =
        StoreDatabase::Load(ReadResource("Store/StoreDatabase").value_or(""), "Store/StoreDatabase");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.Ok() ? std::move(*result.value) : StoreDatabase();
}

} // namespace game::test
