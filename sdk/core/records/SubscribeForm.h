#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of a subscribe request ("mini/subscribe/subscribeMessage"; a cancel carries the
/// template id and message type alone): `data` is the text of the JSON object field -> {"value": text}.
struct SubscribeForm
{
    FormText template_id;
    FormText data;
    FormText expire;
    FormText messageType;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("template_id", self.template_id);
        fields("data", self.data);
        fields("expire", self.expire);
        fields("messageType", self.messageType);
    }
};

} // namespace KorvelSDK::DataStruct
