#pragma once

#include <string>

namespace korvel::server
{

/// A calendar day.
struct CivilDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

/// The outcome of checking an identity-card number: the birth date it carries, or why it was refused.
struct IdentityCheck
{
    bool valid = false;
    CivilDate birth;
    std::string problem;
    /// The number in its 18-character form with an upper-case check character: one text per person.
    std::string normalised;
};

/// Checks identity-card numbers without keeping them: an 18-character number passes when its first 17
/// characters are digits, its check character (digit or X) is the ISO 7064 MOD 11-2 one of them and its
/// birth date (characters 7 to 14) is a real day not after today; a 15-character number of digits when
/// its birth date (characters 7 to 12, in the 1900s) is.
class IdentityNumber
{
public:
    static IdentityCheck Check(const std::string& number, const CivilDate& today);
    /// Whole years from `birth` to `today`.
    static int Age(const CivilDate& birth, const CivilDate& today);
    /// The check character of 17 digits.
    static char CheckCharacter(const std::string& first17);
    /// True for a day of the Gregorian calendar from 1900 on.
    static bool IsRealDate(const CivilDate& date);
    /// Today in UTC.
    static CivilDate Today();
};

} // namespace korvel::server
