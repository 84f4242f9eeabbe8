#include <gtest/gtest.h>

#include "server/services/IdentityNumber.h"

namespace korvel::server
{
namespace
{
constexpr CivilDate TODAY{2026, 12, 24};

std::string WithCheck(const std::string& first17) { return first17 + IdentityNumber::CheckCharacter(first17); }

TEST(IdentityNumberTest, ChecksTheCheckCharacterAndTheBirthDate)
{
    struct Case
    {
        std::string number;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"11010519491231002X", true},  // a well-known valid number, check character X
        {"11010519491231002x", true},  // a lower-case x is the same character
        {"110105194912310021", false}, // wrong check digit
        {WithCheck("11010520000229001"), true},  // 29 February of a leap year
        {WithCheck("11010519000229001"), false}, // 1900 was not a leap year
        {WithCheck("11010520231301001"), false}, // month 13
        {WithCheck("11010520270101001"), false}, // born after today
        {"1101051949123100AX", false},           // letters among the first 17
        {"110105491231002", true},               // 15 characters, born 1949-12-31
        {"110105490231002", false},              // 15 characters, 31 February
        {"11010549123100A", false},              // 15 characters with a letter
        {"11010519491231002", false},            // 17 characters
        {"", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(IdentityNumber::Check(each.number, TODAY).valid, each.valid) << each.number;
}

TEST(IdentityNumberTest, AgeCountsWholeYearsToTheDay)
{
    EXPECT_EQ(IdentityNumber::Age({2008, 12, 24}, TODAY), 18);
    EXPECT_EQ(IdentityNumber::Age({2008, 12, 25}, TODAY), 17);
    EXPECT_EQ(IdentityNumber::Check(WithCheck("11010520081225001"), TODAY).birth.day, 25);
}

} // namespace
} // namespace korvel::server
