#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The value of one field of a subscribe message's template: {"value": text}.
struct SubscribeValue
{
    std::string value;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("value", self.value);
    }
};

} // namespace KorvelSDK::DataStruct
