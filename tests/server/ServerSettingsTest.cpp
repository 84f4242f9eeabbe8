/*
 * Writes one settings file after another into a temporary folder, loads each, and checks whether
 * it is accepted and which admin token comes out. A refusal has to name the file without repeating
 * the refused token. The last load covers a file that does not exist.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "server/ServerSettings.h"
#include "tests/server/TempFolder.h"

namespace korvel::server::testing
{
namespace
{
TEST(ServerSettingsTest, AnAdminTokenIsReadOrRefusedWithoutShowingIt)
{
    TempFolder folder;
    struct Case
    {
        const char* text;
        bool loads;
        const char* token;
    };
    const Case cases[] = {
        {R"({"adminToken": "a-long-enough-token-1"})", true, "a-long-enough-token-1"},
        {"{}", true, ""},
        {R"({"adminToken": "short-secret"})", false, "short-secret"},
        {R"({"adminToken": "has a blank in it, long"})", false, "has a blank in it, long"},
        {R"({"adminToken": 1234567890123456789})", false, "1234567890123456789"},
        {"[]", false, ""},
        {"not json", false, ""},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.File("settings.json");
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before Load opens it. Opening truncates, so nothing of the previous case
        // remains.
        std::ofstream(path) << c.text;
        const base::Result<ServerSettings> settings = ServerSettings::Load(path);
        EXPECT_EQ(settings.Ok(), c.loads) << c.text;
        if (settings)
        {
            EXPECT_EQ(settings.value->adminToken, c.token);
            continue;
        }
        EXPECT_NE(settings.error.find(path), std::string::npos) << c.text;
        // An empty needle is found at position 0 of any string, so rows without a token must skip
        // the search below.
        if (*c.token)
        {
            EXPECT_EQ(settings.error.find(c.token), std::string::npos) << settings.error;
        }
    }
    const base::Result<ServerSettings> missing = ServerSettings::Load(folder.File("missing.json"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("missing.json"), std::string::npos);
}
} // namespace
} // namespace korvel::server::testing
