#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/admin/ConsoleRecords.h"
#include "sdk/core/records/Omittable.h"

namespace korvel::server
{

// The answers of the console's routes, written with the records' writer (only the console's page reads
// them, so they live beside it rather than among the formats the SDK shares). Members keep their answer order.

using KorvelSDK::DataStruct::Omittable;

/// One player in the console's player list: when first and last seen, logins, devices, the newest
/// archive version and the level and money that archive holds (null when it holds none).
struct ConsolePlayer
{
    std::string player;
    std::int64_t firstSeen = 0;
    std::int64_t lastSeen = 0;
    std::int64_t logins = 0;
    std::int64_t devices = 0;
    std::optional<std::int64_t> archiveVersion;
    nlohmann::ordered_json level;
    nlohmann::ordered_json money;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("player", self.player);
        fields("firstSeen", self.firstSeen);
        fields("lastSeen", self.lastSeen);
        fields("logins", self.logins);
        fields("devices", self.devices);
        fields("archiveVersion", self.archiveVersion);
        fields("level", self.level);
        fields("money", self.money);
    }
};

/// One kept upload of a player's archive: when, which version, the keys it changed and whether its
/// whole content is kept.
struct ConsoleArchiveVersion
{
    std::int64_t time = 0;
    std::int64_t gameVersion = 0;
    std::int64_t version = 0;
    std::vector<nlohmann::ordered_json> keys;
    bool contentKept = false;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("time", self.time);
        fields("gameVersion", self.gameVersion);
        fields("version", self.version);
        fields("keys", self.keys);
        fields("contentKept", self.contentKept);
    }
};

/// One entry of a player's newest archive: its key, the Category's type (null when the stored text is
/// not a Category), its value and when it was written.
struct ConsoleArchiveEntry
{
    std::string key;
    std::optional<int> type;
    nlohmann::ordered_json value;
    std::int64_t time = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("key", self.key);
        fields("type", self.type);
        fields("value", self.value);
        fields("time", self.time);
    }
};

/// A player's archive for the console: the kept uploads, the newest version (null when there is none)
/// and its entries.
struct ConsoleArchive
{
    std::string player;
    std::vector<ConsoleArchiveVersion> versions;
    std::optional<std::int64_t> gameVersion;
    std::optional<std::int64_t> version;
    std::vector<ConsoleArchiveEntry> content;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("player", self.player);
        fields("versions", self.versions);
        fields("gameVersion", self.gameVersion);
        fields("version", self.version);
        fields("content", self.content);
    }
};

/// One key that differs between two kept archive contents: "added", "removed" or "changed", with
/// its Category before and after (null on the side that lacks it).
struct ConsoleArchiveChange
{
    std::string key;
    std::string change;
    nlohmann::ordered_json before;
    nlohmann::ordered_json after;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("key", self.key);
        fields("change", self.change);
        fields("before", self.before);
        fields("after", self.after);
    }
};

/// What changed between two kept uploads of one archive.
struct ConsoleArchiveDiff
{
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::vector<ConsoleArchiveChange> changes;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("from", self.from);
        fields("to", self.to);
        fields("changes", self.changes);
    }
};

/// One row of a leaderboard as the console shows it.
struct ConsoleRankRow
{
    std::int64_t rank = 0;
    std::string player;
    std::int64_t value = 0;
    std::string name;
    std::string city;
    std::string province;
    std::int64_t time = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("rank", self.rank);
        fields("player", self.player);
        fields("value", self.value);
        fields("name", self.name);
        fields("city", self.city);
        fields("province", self.province);
        fields("time", self.time);
    }
};

/// One leaderboard: its best rows, the asked player's own row (null when not asked or not ranked), the
/// number of ranked players and, for a board the seed names, its param id.
struct ConsoleBoard
{
    std::string key;
    std::vector<ConsoleRankRow> rows;
    std::optional<ConsoleRankRow> player;
    std::int64_t total = 0;
    Omittable<std::int64_t> paramId;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("key", self.key);
        fields("rows", self.rows);
        fields("player", self.player);
        fields("total", self.total);
        fields("paramId", self.paramId);
    }
};

/// One province of a province board: its players and the sum of their scores.
struct ConsoleProvinceRow
{
    std::string province;
    std::int64_t players = 0;
    std::int64_t sum = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("province", self.province);
        fields("players", self.players);
        fields("sum", self.sum);
    }
};

/// A board ranked by province.
struct ConsoleProvinceBoard
{
    std::int64_t paramId = 0;
    std::string key;
    std::vector<ConsoleProvinceRow> rows;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("paramId", self.paramId);
        fields("key", self.key);
        fields("rows", self.rows);
    }
};

/// Every leaderboard for the console: the player boards, then the province boards.
struct ConsoleLeaderboards
{
    std::vector<ConsoleBoard> boards;
    std::vector<ConsoleProvinceBoard> provinces;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("boards", self.boards);
        fields("provinces", self.provinces);
    }
};

/// The tracking events received in one minute.
struct ConsoleMinute
{
    std::int64_t minute = 0;
    std::int64_t events = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("minute", self.minute);
        fields("events", self.events);
    }
};

/// One received tracking event, as stored.
struct ConsoleTrackedEvent
{
    std::string appId;
    std::string uid;
    std::string action;
    nlohmann::ordered_json event;
    std::int64_t time = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("appId", self.appId);
        fields("uid", self.uid);
        fields("action", self.action);
        fields("event", self.event);
        fields("time", self.time);
    }
};

/// A tracking batch the server refused, as the console lists it.
struct ConsoleRefusal
{
    std::int64_t time = 0;
    std::string appId;
    int status = 0;
    std::string reason;
    std::vector<std::string> actions;
    std::int64_t bytes = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("time", self.time);
        fields("appId", self.appId);
        fields("status", self.status);
        fields("reason", self.reason);
        fields("actions", self.actions);
        fields("bytes", self.bytes);
    }
};

/// One received analytics report, as stored.
struct ConsoleReport
{
    std::string report;
    std::string player;
    std::string gameVersion;
    nlohmann::ordered_json body;
    std::int64_t time = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("report", self.report);
        fields("player", self.player);
        fields("gameVersion", self.gameVersion);
        fields("body", self.body);
        fields("time", self.time);
    }
};

/// The console's tracking page: events per minute over the last hour, the newest events, the refused
/// batches and the newest analytics reports.
struct ConsoleTracking
{
    std::vector<ConsoleMinute> perMinute;
    std::vector<ConsoleTrackedEvent> events;
    std::vector<ConsoleRefusal> refused;
    std::vector<ConsoleReport> reports;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("perMinute", self.perMinute);
        fields("events", self.events);
        fields("refused", self.refused);
        fields("reports", self.reports);
    }
};

/// One order as the console lists it; `undelivered` when it is paid but the goods are not handed over.
struct ConsoleOrder
{
    std::string orderSn;
    std::string player;
    std::int64_t actionId = 0;
    double price = 0;
    std::string currency;
    std::string quantity;
    std::string status;
    bool undelivered = false;
    std::int64_t created = 0;
    std::int64_t updated = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("orderSn", self.orderSn);
        fields("player", self.player);
        fields("actionId", self.actionId);
        fields("price", self.price);
        fields("currency", self.currency);
        fields("quantity", self.quantity);
        fields("status", self.status);
        fields("undelivered", self.undelivered);
        fields("created", self.created);
        fields("updated", self.updated);
    }
};

/// One player's use of a redeem code.
struct ConsoleRedeemUse
{
    std::string player;
    std::int64_t time = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("player", self.player);
        fields("time", self.time);
    }
};

/// A redeem code, from the seed or made in the console, with its uses; `usesAllowed` is null for a
/// seed code.
struct ConsoleRedeemCode
{
    std::string code;
    std::string source;
    std::string goodsName;
    int goodsNum = 0;
    std::optional<std::int64_t> usesAllowed;
    std::string expireEnd;
    std::vector<ConsoleRedeemUse> uses;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("source", self.source);
        fields("goodsName", self.goodsName);
        fields("goodsNum", self.goodsNum);
        fields("usesAllowed", self.usesAllowed);
        fields("expireEnd", self.expireEnd);
        fields("uses", self.uses);
    }
};

/// The answer to a new redeem code: the code made.
struct ConsoleCreatedCode
{
    std::string code;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
    }
};

/// One identity check, with the masked number only.
struct ConsoleRealNameCheck
{
    std::int64_t time = 0;
    std::string result;
    std::string number;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("time", self.time);
        fields("result", self.result);
        fields("number", self.number);
    }
};

/// The requests logged after a sequence number, with the last number given out.
struct ConsoleRequests
{
    std::int64_t last = 0;
    std::vector<LoggedRequest> requests;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("last", self.last);
        fields("requests", self.requests);
    }
};

} // namespace korvel::server
