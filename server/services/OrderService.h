#pragma once

#include <string>

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Goods by action id, order creation and order status reports. A status report is accepted only when
/// its sign is MD5(MD5(order number + status)) of an order this server created, and a delivered order
/// stays delivered.
class OrderService
{
public:
    explicit OrderService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Goods(const Call& call);
    Reply Create(const Call& call);
    Reply UpdateStatus(const Call& call);

    /// The sign a status report of this order and status must carry.
    static std::string StatusSign(const std::string& orderSn, std::int64_t status);

private:
    ServiceContext& context;
};

} // namespace korvel::server
