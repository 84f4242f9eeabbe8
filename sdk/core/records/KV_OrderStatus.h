#pragma once

namespace KorvelSDK
{

/// The states of a paid order on the publisher's server, as sent in the order status report.
enum class KV_OrderStatus
{
    ready = 0,
    buy = 1,
    cancel = 2,
    fail = 3,
    give = 4,
};

} // namespace KorvelSDK
