#pragma once

#include <string>

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// Easing curves of the tween engine. The numbers are part of the authored data (upgrade records store
/// an easing by number), so they never change: Linear 0, the sine family 13..15, the back family 25..27.
///
/// A tween that is given no easing uses Linear (DEFAULT_EASE).
enum class Ease : int
{
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadInOut = 3,
    CubicIn = 4,
    CubicOut = 5,
    CubicInOut = 6,
    QuartIn = 7,
    QuartOut = 8,
    QuartInOut = 9,
    QuintIn = 10,
    QuintOut = 11,
    QuintInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    CircIn = 16,
    CircOut = 17,
    CircInOut = 18,
    ExpoIn = 19,
    ExpoOut = 20,
    ExpoInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    BackIn = 25,
    BackOut = 26,
    BackInOut = 27,
    BounceIn = 28,
    BounceOut = 29,
    BounceInOut = 30,
};

/// The easing of tweens that set none.
inline constexpr Ease DEFAULT_EASE = Ease::Linear;

/// The eased progress for a linear progress t in [0, 1] (clamped). Every curve gives 0 at 0 and 1 at 1;
/// back and elastic curves leave [0, 1] in between.
float ApplyEase(Ease ease, float t);

/// True when the number names one of the curves above (authored data is checked with this).
bool IsValidEase(int value);

/// Reads an easing authored as its number; a missing field gives the fallback, an unknown number is
/// reported through the reader and gives the fallback too.
Ease ReadEase(base::FieldReader& fields, const std::string& key, Ease fallback);

} // namespace gamekit
