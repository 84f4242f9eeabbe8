#pragma once

#include <optional>

namespace KorvelSDK::DataStruct
{

/// A member written only when it holds a value: an absent one is left out of the object, where an
/// absent std::optional member is written as null. It reads like std::optional (a missing key or null
/// leaves it absent).
template <class T>
struct Omittable : std::optional<T>
{
    using std::optional<T>::optional;
};

} // namespace KorvelSDK::DataStruct
