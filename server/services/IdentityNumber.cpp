/*
 * Decides whether an identity number is well formed and which birth date it carries. The length
 * selects the form; digits are tested first, since the number parsing and the weighted sum rely on
 * them, then the check character of the long form, then the date. Both forms end in the same date
 * test and yield the long form as normalised text. The current day is passed in, so the result
 * depends on the arguments alone.
 */
#include "server/services/IdentityNumber.h"

#include <algorithm>
#include <ctime>

namespace korvel::server
{
namespace
{
// The range must lie inside the text, so callers test the length first.
bool Digits(const std::string& text, std::size_t from, std::size_t count)
{
    return std::all_of(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int Number(const std::string& text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

bool After(const CivilDate& a, const CivilDate& b)
{
    return a.year != b.year ? a.year > b.year : a.month != b.month ? a.month > b.month : a.day > b.day;
}

IdentityCheck Refuse(std::string problem)
{
    IdentityCheck check;
    check.problem = std::move(problem);
    return check;
}

IdentityCheck WithBirth(const CivilDate& birth, const CivilDate& today)
{
    if (!IdentityNumber::IsRealDate(birth) || After(birth, today))
        return Refuse("the birth date in the identity number is not a real date");
    IdentityCheck check;
    check.valid = true;
    check.birth = birth;
    return check;
}
} // namespace

// Each digit is multiplied by its weight, and the sum modulo 11 picks the character. Sixteen zeros
// and a 1 sum to 2, which picks 'X'. Only the first 17 characters are read, so Check can pass the
// full number.
char IdentityNumber::CheckCharacter(const std::string& first17)
{
    static constexpr int WEIGHTS[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char CHECKS[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[static_cast<std::size_t>(i)] - '0') * WEIGHTS[i];
    return CHECKS[sum % 11];
}

bool IdentityNumber::IsRealDate(const CivilDate& date)
{
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested here because it indexes DAYS below.
    if (date.year < 1900 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 does
    // not.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = DAYS[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= days;
}

IdentityCheck IdentityNumber::Check(const std::string& number, const CivilDate& today)
{
    if (number.size() == 18)
    {
        if (!Digits(number, 0, 17))
            return Refuse("the identity number must start with 17 digits");
        const char last = number[17] == 'x' ? 'X' : number[17];
        if (last != CheckCharacter(number))
            return Refuse("the identity number's check digit is wrong");
        IdentityCheck check = WithBirth({Number(number, 6, 4), Number(number, 10, 2), Number(number, 12, 2)}, today);
        // This is set even when the date was refused, so read valid before using it.
        check.normalised = number.substr(0, 17) + last;
        return check;
    }
    if (number.size() == 15)
    {
        if (!Digits(number, 0, 15))
            return Refuse("a 15-character identity number has digits only");
        // The short form holds a two-digit year, so 85 is read as 1985.
        IdentityCheck check = WithBirth({1900 + Number(number, 6, 2), Number(number, 8, 2), Number(number, 10, 2)}, today);
        // The old form lacks the century and the check character; the new form of the same person has both.
        const std::string first17 = number.substr(0, 6) + "19" + number.substr(6);
        check.normalised = first17 + CheckCharacter(first17);
        return check;
    }
    return Refuse("the identity number must have 15 or 18 characters");
}

int IdentityNumber::Age(const CivilDate& birth, const CivilDate& today)
{
    // The year difference is one too high until the birthday comes: born 2000-06-15, a person is
    // 17 on 2018-06-14 and 18 a day later.
    int age = today.year - birth.year;
    if (today.month < birth.month || (today.month == birth.month && today.day < birth.day))
        --age;
    return age;
}

CivilDate IdentityNumber::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm counts years from 1900 and months from 0, unlike CivilDate.
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

} // namespace korvel::server
