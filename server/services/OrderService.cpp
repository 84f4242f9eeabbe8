/*
 * Sells the seed's goods: looks them up by action id, stores an order for them and moves that
 * order through its statuses. Creation returns a fresh order number with the price and a sign, and
 * a later report names the order by that number. The sign is computed from order number and status
 * on both sides, so nothing about it is stored. Input is checked before any write, and the rule on
 * status changes is enforced by the database update.
 */
#include "server/services/OrderService.h"

#include <cctype>

#include "base/codec/Base64.h"
#include "base/codec/Ecryption.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/CreateOrderData.h"
#include "sdk/core/records/CreateOrderForm.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using KorvelSDK::DataStruct::FormText;

// The values are stored in the orders table and are part of the signed text, so changing one
// affects existing orders and clients. Reports may also carry 2 and 3, which have no constant
// here.
constexpr std::int64_t STATUS_READY = 0;
constexpr std::int64_t STATUS_BUY = 1;
constexpr std::int64_t STATUS_GIVE = 4;
constexpr std::int64_t MAX_QUANTITY = 99;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The creation time for the eye and 96 random bits, so that nobody can guess another player's order.
std::string NewOrderSn(std::int64_t nowMs)
{
    // The number has to pass Input::IsIdentifier, because UpdateStatus tests it that way before
    // looking the order up.
    return "KV" + std::to_string(nowMs) + Ecryption::ToHex(Ecryption::RandomBytes(12));
}

} // namespace

void OrderService::Register(Router& router)
{
    router.Add("GET", "/api/goods/getGameGoodsByAIdUnSec", [this](const Call& call) { return Goods(call); });
    router.Add("POST", "/mini/order/unifyCreateOrder", [this](const Call& call) { return Create(call); });
    router.Add("PUT", "/mini/order/updateOrderStatus", [this](const Call& call) { return UpdateStatus(call); });
}

// The status follows the order number as decimal text without a separator: "KV1" with status 4
// hashes "KV14", and the resulting text is hashed again. UpdateStatus compares the result with a
// lower-cased sign, so it must stay lower-case hex.
std::string OrderService::StatusSign(const std::string& orderSn, std::int64_t status)
{
    return Ecryption::MD5HashString(Ecryption::MD5HashString(orderSn + std::to_string(status)));
}

Reply OrderService::Goods(const Call& call)
{
    const base::Result<std::int64_t> actionId = Input::QueryInteger(call, "actionId");
    if (!actionId)
        return Envelope::BadRequest(actionId.error);
    // goods is a plain pointer obtained from this seed, so the seed stays in a local for as long
    // as goods is used.
    const auto seed = context.seed.Current();
    const KorvelSDK::DataStruct::GoodsData* goods = seed->FindGoods(*actionId.value);
    if (!goods)
        return Envelope::Refuse(EnvelopeCode::NotFound, "no goods with actionId " + std::to_string(*actionId.value));
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(*goods));
}

// Validates the form field by field, prices the order from the seed, stores it and only then
// builds the answer. A client therefore gets no order number whose insert failed.
Reply OrderService::Create(const Call& call)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    KorvelSDK::DataStruct::CreateOrderForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    const base::Result<std::string> actionText = Input::String(form.actionId, "actionId", true);
    const std::optional<std::int64_t> actionId = actionText ? Input::Integer(*actionText.value) : std::nullopt;
    // Two failures meet here: the text could not be read, which has its own message, or it was
    // read but is not a whole number.
    if (!actionId)
        return Envelope::BadRequest(actionText ? "actionId is not a whole number" : actionText.error);
    // An absent count means one item. The text is kept beside the parsed number because the order
    // row and the answer both carry it.
    const std::string countText = form.count.kind != FormText::Absent ? Input::String(form.count, "count", true).value.value_or("") : "1";
    const std::optional<std::int64_t> count = Input::Integer(countText);
    if (!count || *count < 1 || *count > MAX_QUANTITY)
        return Envelope::BadRequest("count must be a whole number from 1 to 99");
    const base::Result<std::string> currency = form.currency.kind == FormText::Absent
                                                   ? base::Result<std::string>::Success("CNY")
                                                   : Input::String(form.currency, "currency");
    if (!currency)
        return Envelope::BadRequest(currency.error);
    // An absent userInfo is allowed and skips the Base64 test. One that is present but unreadable
    // becomes a character outside the Base64 alphabet, so it ends in the same refusal as bad
    // Base64.
    const std::string userInfo = form.userInfo.kind != FormText::Absent ? Input::String(form.userInfo, "userInfo").value.value_or("\x01") : "";
    std::vector<std::uint8_t> decoded;
    // The decoded bytes serve only as a test; the row stores the Base64 text.
    if (!userInfo.empty() && !KorvelFramework::Utility::Base64::TryDecode(userInfo, decoded))
        return Envelope::BadRequest("userInfo is not Base64");
    const auto seed = context.seed.Current();
    const KorvelSDK::DataStruct::GoodsData* goods = seed->FindGoods(*actionId);
    if (!goods)
        return Envelope::Refuse(EnvelopeCode::NotFound, "no goods with actionId " + std::to_string(*actionId));

    // One reading of the clock serves the order number and both time columns, so they agree on a
    // new order.
    const std::int64_t now = ServiceContext::NowMs();
    const std::string orderSn = NewOrderSn(now);
    // The unit price comes from the seed and not from the request: 6 for one item and a count of 3
    // give 18.
    const float price = goods->price * static_cast<float>(*count);
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // The literal 0 in the statement is STATUS_READY, the status signed for the answer below.
        session.Exec("INSERT INTO orders (order_sn, player, action_id, price, currency, quantity, status, user_info, "
                     "created_ms, updated_ms) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
                     {orderSn, player, *actionId, static_cast<double>(price), *currency.value, countText, userInfo, now, now});
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    KorvelSDK::DataStruct::CreateOrderData data;
    data.price = price;
    data.actionId = goods->actionId;
    // orderId and orderSn carry the same number.
    data.orderId = orderSn;
    data.os = call.Header("platform");
    data.currency_type = *currency.value;
    data.orderSn = orderSn;
    // This sign fits status 0 only; a report of another status needs a sign computed with that
    // status.
    data.sign = StatusSign(orderSn, 0);
    data.buy_quantity = countText;
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(data));
}

// Checks the form of the parameters, then the sign, and opens a transaction only after both pass.
// A malformed request gets a bad request, a wrong sign gets Forbidden.
Reply OrderService::UpdateStatus(const Call& call)
{
    const std::string orderSn = call.Query("orderSn");
    if (!Input::IsIdentifier(orderSn))
        return Envelope::BadRequest("query parameter orderSn is missing or malformed");
    const base::Result<std::int64_t> status = Input::QueryInteger(call, "status");
    if (!status)
        return Envelope::BadRequest(status.error);
    if (*status.value < 0 || *status.value > STATUS_GIVE)
        return Envelope::BadRequest("status must be 0 to 4");
    // An MD5 hash in hex has 32 characters, so another length is reported as malformed and not as
    // a mismatch.
    if (call.Query("sign").size() != 32)
        return Envelope::BadRequest("query parameter sign is missing or malformed");
    // Lower-casing the sent sign lets clients write the hex digits in either case.
    if (Lower(call.Query("sign")) != StatusSign(orderSn, *status.value))
        return Envelope::Refuse(EnvelopeCode::Forbidden, "sign does not match the order and status");
    // This seed switch fails reports of status 4 only. It acts before the transaction, so the
    // order keeps its status and the client can report again.
    if (*status.value == STATUS_GIVE && context.seed.Current()->failDeliveryReports)
        return Envelope::Error(EnvelopeCode::ServerError, "delivery reports are failing (failDeliveryReports)");

    // Set inside the transaction and read after it, because the transaction's own result tells
    // only whether storage worked.
    EnvelopeCode refusal = EnvelopeCode::Ok;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // An order only moves forward: ready to any other status, bought to delivered, cancelled or
        // failed; delivered, cancelled and failed are final. Repeating the current status is allowed.
        // The rule sits in the update itself, so a racing report cannot slip between a read and the write.
        const std::int64_t changed = session.Exec(
            "UPDATE orders SET status = ?, updated_ms = ? WHERE order_sn = ? AND (status = ? OR status = ? OR "
            "(status = ? AND ? <> ?))",
            {*status.value, ServiceContext::NowMs(), orderSn, *status.value, STATUS_READY, STATUS_BUY, *status.value, STATUS_READY});
        // No changed row means the order is absent or the move is not allowed, and the query tells
        // which. From status 1, a report of 4 matches the last clause; a report of 0 matches none
        // and ends here, as does 1 for an order at 4.
        if (changed == 0)
            refusal = session.Query("SELECT status FROM orders WHERE order_sn = ?", {orderSn}).empty()
                          ? EnvelopeCode::NotFound
                          : EnvelopeCode::Forbidden;
    });
    // Tested before the refusal, which means nothing if the transaction failed.
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    if (refusal == EnvelopeCode::NotFound)
        return Envelope::Refuse(refusal, "no such order");
    if (refusal == EnvelopeCode::Forbidden)
        return Envelope::Refuse(refusal, "an order's status only moves forward");
    return Envelope::Ok();
}

} // namespace korvel::server
