// Every sound and picture that the shipped data names is a file below data/ that the engine decodes, and
// every clip the game plays by name is in the sound player's library: a missing asset fails here instead
// of showing up as a silent button or a blank icon on a phone.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h" // CustomerBehavior.h uses it without including it
#include "engine/render/Image.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

enum class AssetKind
{
    Picture,   ///< a resource path of a PNG or JPEG
    Sound,     ///< a resource path of a WAV or OGG
    SoundName, ///< a clip name of the sound player's library
};

/// How authored data names an asset: a string field whose name is `key` (or ends with it, when
/// `keySuffix`), or any string value that starts with `valuePrefix`.
struct AssetRule
{
    AssetKind kind;
    const char* key;
    bool keySuffix;
    const char* valuePrefix;
};

// clang-format off
const AssetRule RULES[] = {
    {AssetKind::Picture,   nullptr,     false, "Textures/"},
    {AssetKind::Picture,   "sprite",    false, nullptr},
    {AssetKind::Picture,   "Sprite",    true,  nullptr}, // openedSprite, lockedSprite, preview2DSprite, …
    {AssetKind::Picture,   "texture",   false, nullptr},
    {AssetKind::Picture,   "_MainTex",  false, nullptr},
    {AssetKind::Sound,     nullptr,     false, "Sounds/"},
    {AssetKind::Sound,     "AudioClip", true,  nullptr},
    {AssetKind::SoundName, "Sound",     true,  nullptr}, // appearSound, collectSound
};
// clang-format on

struct AssetReference
{
    AssetKind kind;
    std::string path;
    std::string where; ///< file and field, for the failure message

    bool operator==(const AssetReference& other) const { return kind == other.kind && path == other.path; }
};

std::ostream& operator<<(std::ostream& out, const AssetReference& asset)
{
    const char* kinds[] = {"picture", "sound", "sound name"};
    return out << kinds[static_cast<int>(asset.kind)] << " \"" << asset.path << "\"";
}

struct Scan
{
    std::vector<AssetReference> assets;
    std::set<std::string> library; ///< clip names of every authored "sounds" map
};

bool Matches(const AssetRule& rule, const std::string& key, const std::string& value)
{
    if (rule.valuePrefix != nullptr)
    {
        return value.rfind(rule.valuePrefix, 0) == 0;
    }
    const std::string wanted = rule.key;
    if (!rule.keySuffix)
    {
        return key == wanted;
    }
    return key.size() >= wanted.size() && key.compare(key.size() - wanted.size(), wanted.size(), wanted) == 0;
}

void ScanJson(const nlohmann::ordered_json& node, const std::string& key, const std::string& where,
              Scan& scan)
{
    if (node.is_object())
    {
        for (const auto& [name, value] : node.items())
        {
            // The sound player's library: clip name -> sound resource path.
            if (name == "sounds" && value.is_object())
            {
                for (const auto& [clip, path] : value.items())
                {
                    scan.library.insert(clip);
                    if (path.is_string())
                    {
                        scan.assets.push_back(
                            {AssetKind::Sound, path.get<std::string>(), where + "/sounds/" + clip});
                    }
                }
                continue;
            }
            ScanJson(value, name, where + "/" + name, scan);
        }
        return;
    }
    if (node.is_array())
    {
        for (std::size_t i = 0; i < node.size(); ++i)
        {
            ScanJson(node[i], key, where + "/" + std::to_string(i), scan);
        }
        return;
    }
    if (!node.is_string() || node.get<std::string>().empty())
    {
        return;
    }
    const std::string value = node.get<std::string>();
    for (const AssetRule& rule : RULES)
    {
        if (Matches(rule, key, value))
        {
            scan.assets.push_back({rule.kind, value, where});
            break;
        }
    }
}

/// Every JSON file below the data folder, in a stable order.
Scan ScanShippedData()
{
    const std::filesystem::path root = test::DataDirectory();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    Scan scan;
    for (const std::filesystem::path& file : files)
    {
        std::ifstream stream(file, std::ios::binary);
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(stream, nullptr, false);
        const std::string name = std::filesystem::relative(file, root).generic_string();
        if (json.is_discarded())
        {
            ADD_FAILURE() << name << " is not valid JSON";
            continue;
        }
        ScanJson(json, "", name, scan);
    }
    return scan;
}

std::vector<std::uint8_t> ReadBytes(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

/// Resources are found below the shipped data folder for the test's length.
class Assets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousDataPath = engine::Paths::DataPath();
        engine::Paths::SetDataPath(test::DataDirectory());
    }
    void TearDown() override { engine::Paths::SetDataPath(previousDataPath); }

private:
    std::string previousDataPath;
};

TEST(AssetScan, FindsAssetsByFieldAndByFolder)
{
    struct Case
    {
        const char* json;
        std::vector<AssetReference> expected;
        std::set<std::string> library;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Image", "sprite": "UI/Icons/Coin"}]})",
         {{AssetKind::Picture, "UI/Icons/Coin", ""}},
         {}},
        // A template path under a picture-like name is not a picture; one under Textures/ always is.
        {R"({"icon": "Templates/UI/CloudGem", "disabledIcon": "Textures/Upgrades/Timer_Disabled",
             "preview2DSprite": "Textures/Store/a", "properties": {"_MainTex": "Grass"}})",
         {{AssetKind::Picture, "Textures/Upgrades/Timer_Disabled", ""},
          {AssetKind::Picture, "Textures/Store/a", ""},
          {AssetKind::Picture, "Grass", ""}},
         {}},
        {R"({"type": "AudioController", "sounds": {"win": "Sounds/Win", "lose": "Audio/Lose"}})",
         {{AssetKind::Sound, "Sounds/Win", ""}, {AssetKind::Sound, "Audio/Lose", ""}},
         {"win", "lose"}},
        {R"({"cases": [{"appearSound": "upgrade", "collectSound": "", "appearAudioClip": "Sounds/Pop"}]})",
         {{AssetKind::SoundName, "upgrade", ""}, {AssetKind::Sound, "Sounds/Pop", ""}},
         {}},
        {R"({"playSound": true, "sprite": 3, "name": "Sprite", "title": "Sounds good"})", {}, {}},
    };
    for (const Case& c : cases)
    {
        Scan scan;
        ScanJson(nlohmann::ordered_json::parse(c.json), "", "case", scan);
        EXPECT_EQ(scan.assets, c.expected) << c.json;
        EXPECT_EQ(scan.library, c.library) << c.json;
    }
}

TEST_F(Assets, EveryReferencedSoundAndPictureIsAFileTheEngineDecodes)
{
    const Scan scan = ScanShippedData();
    std::size_t pictures = 0;
    std::size_t sounds = 0;
    for (const AssetReference& asset : scan.assets)
    {
        if (asset.kind == AssetKind::Picture && asset.path.find('#') != std::string::npos)
        {
            // "Atlas#Sprite": the atlas names the sprite, and its texture is a picture like any other.
            ++pictures;
            const std::string atlasPath = asset.path.substr(0, asset.path.find('#'));
            const std::string sprite = asset.path.substr(asset.path.find('#') + 1);
            const auto atlas = engine::Resources::LoadJson(atlasPath);
            ASSERT_TRUE(atlas && atlas->contains("texture")) << "no atlas \"" << atlasPath << "\" for " << asset.where;
            bool named = false;
            for (const auto& entry : atlas->value("sprites", nlohmann::ordered_json::array()))
                named = named || entry.value("name", "") == sprite;
            EXPECT_TRUE(named) << "the atlas " << atlasPath << " has no sprite " << sprite << " for " << asset.where;
            const auto file = engine::Resources::FindFile((*atlas)["texture"].get<std::string>(), {".png", ".jpg", ".jpeg"});
            EXPECT_TRUE(file && engine::Image::ReadFile(*file).has_value()) << atlasPath << " for " << asset.where;
        }
        else if (asset.kind == AssetKind::Picture)
        {
            ++pictures;
            const auto file = engine::Resources::FindFile(asset.path, {".png", ".jpg", ".jpeg"});
            if (!file)
            {
                ADD_FAILURE() << "no picture \"" << asset.path << "\" (.png or .jpg) for " << asset.where;
                continue;
            }
            EXPECT_TRUE(engine::Image::ReadFile(*file).has_value()) << *file << " for " << asset.where;
        }
        else if (asset.kind == AssetKind::Sound)
        {
            ++sounds;
            const auto file = engine::Resources::FindFile(asset.path, {".wav", ".ogg"});
            if (!file)
            {
                ADD_FAILURE() << "no sound \"" << asset.path << "\" (.wav or .ogg) for " << asset.where;
                continue;
            }
            const std::vector<std::uint8_t> bytes = ReadBytes(*file);
            const auto clip = file->ends_with(".ogg") ? engine::AudioClip::FromOgg(bytes, asset.path)
                                                      : engine::AudioClip::FromWav(bytes, asset.path);
            EXPECT_TRUE(clip != nullptr && clip->GetFrameCount() > 0) << *file << " for " << asset.where;
        }
    }
    // The upgrade icons and the sound player's library at least: a scan that finds nothing proves nothing.
    EXPECT_GE(pictures, 6u);
    EXPECT_GE(sounds, 5u);
}

TEST_F(Assets, EverySoundTheGamePlaysIsInTheLibrary)
{
    const Scan scan = ScanShippedData();
    std::vector<std::string> played = {"button", "win", "lose", PropBehavior::FEEDBACK_SOUND,
                                       CustomerBehavior::LANDING_SOUND};
    for (const AssetReference& asset : scan.assets)
    {
        if (asset.kind == AssetKind::SoundName)
        {
            played.push_back(asset.path);
        }
    }
    for (const std::string& name : played)
    {
        EXPECT_TRUE(scan.library.count(name) == 1)
            << "no clip \"" << name << "\" in the sound player's library";
    }
}

} // namespace
} // namespace game
