#include "sdk/core/KVSDKBase.h"

#include <charconv>

#include "base/codec/Ecryption.h"
#include "engine/core/Device.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/DateTime.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/Random.h"
#include "sdk/core/FormBody.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/config/KViOSConfig.h"
#include "sdk/core/records/CreateOrderForm.h"
#include "sdk/core/records/CurrLvInfo.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK
{
using KorvelFramework::HttpManager;
using KorvelFramework::Utility::Debug;

namespace
{
// The stored value is inverted: 0 means vibration is on, 1 means it is off.
constexpr const char* VIBRATE_KEY = "kv_SwitchVibrateKey";
// Renaming this key would give existing installations a new identifier.
constexpr const char* UUID_KEY = "korvel_sdk_openid_uuid";
constexpr const char* USER_TAG_KEY = "kv_userTag";
constexpr const char* LEVEL_TRACK_KEY = "CanLevelTrack";
constexpr std::string_view UUID_ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The number at the start of a text ("50" -> 50); anything else counts as 0.
int LeadingNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "50%" stops before its end and gives 0, and so does an
    // empty text.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string EncodeQueryValue(std::string_view value)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would give a negative index into HEX for bytes
    // from 0x80 up.
    for (const unsigned char c : value)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain)
        {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // The two hex digits are the high and the low half of the byte: "/" is 0x2F, so 2 and 15
        // give %2F.
        out.push_back('%');
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 15]);
    }
    return out;
}

std::string WithoutQuotes(std::string text)
{
    // Removes quotes anywhere in the text, not just a surrounding pair.
    std::erase(text, '"');
    return text;
}

// One answer handler for the "code 200 means success" envelopes: the answer text on any other code,
// the parse error's message on a text that does not parse.
template <class Envelope, class OnSuccess>
void HandleEnvelope(const std::string& text, const KVSDKBase::TextCallback& fail, OnSuccess onSuccess)
{
    Envelope answer;
    const base::Result<> read = DataStruct::ParseRecord(text, answer);
    if (!read)
    {
        if (fail)
            fail(read.error);
        return;
    }
    if (answer.code != 200)
    {
        if (fail)
            fail(text);
        return;
    }
    onSuccess(answer, text);
}
} // namespace

void KVSDKBase::OnCreate() { GetSceneObject().SetKeepAcrossScenes(true); }

void KVSDKBase::Init()
{
    // A missing key reads as 0, so vibration is on until SetIsOpenVibrate(false) has stored a 1.
    _isOpenVibrate = engine::Preferences::GetInt(VIBRATE_KEY, 0) == 0;
    CreateUID();
}

std::string KVSDKBase::GetUMID() { return KVEditorConfig::UMID; }
int KVSDKBase::GetGameVersion() { return KVEditorConfig::GameVersion; }
std::string KVSDKBase::GetPlatformString() { return KVEditorConfig::PlatformString; }
std::string KVSDKBase::GetPlatform() { return KVEditorConfig::Platform; }
int KVSDKBase::GetRuntimePlatform() { return RUNTIME_ANDROID; }
// Empty until Init() has run CreateUID().
std::string KVSDKBase::GetUUID() { return _uuid; }
std::string KVSDKBase::GetOpenId() { return engine::Device::UniqueIdentifier(); }
bool KVSDKBase::IsUseOnlineData() { return KVEditorConfig::NeedOnlineData; }

bool KVSDKBase::IsPrivacy()
{
    // A stored 1 wins over the server's configuration. Without it the answer is true only when a
    // configuration is present and its isprotocol is not 1; with no configuration it is false.
    if (StoragerManager::Instance().GetInt(StoragerManager::Instance().kv_isPrivacy, 0) == 1)
        return false;
    const std::optional<GameConfig> config = GetGameConfig();
    return config && config->isprotocol != 1;
}

bool KVSDKBase::IsRealName()
{
    // Same order as in IsPrivacy(): a stored 1 gives false, otherwise the configuration's
    // isVerified is passed on, and no configuration gives false.
    if (StoragerManager::Instance().GetInt(StoragerManager::Instance().kv_isVerified, 0) == 1)
        return false;
    const std::optional<GameConfig> config = GetGameConfig();
    return config && config->isVerified;
}

bool KVSDKBase::IsArchive() { return false; }
bool KVSDKBase::IsEnterGameNoData() { return KVEditorConfig::IsEnterGameNoData; }

void KVSDKBase::ShowBanner(const KVRect&) { Debug::LogSDK("ShowBanner"); }
void KVSDKBase::HideBanner() { Debug::LogSDK("HideBanner"); }
void KVSDKBase::ResetBanner() { Debug::LogSDK("ResetBanner"); }

void KVSDKBase::ShowInters(BoolCallback cb, const std::string& scene)
{
    // Replaces the callback of an earlier request without running it. The base only keeps the new
    // one; the three variants below do the same.
    InterstitialCallback = std::move(cb);
    Debug::LogSDK("ShowInters.scene" + scene);
}

void KVSDKBase::ShowIntersByPause(int, BoolCallback cb, const std::string& scene)
{
    InterstitialCallback = std::move(cb);
    Debug::LogSDK("ShowIntersByPause.scene" + scene);
}

void KVSDKBase::ShowIntersByFinish(int, BoolCallback cb, const std::string& scene)
{
    InterstitialCallback = std::move(cb);
    Debug::LogSDK("ShowIntersByFinish.scene" + scene);
}

void KVSDKBase::ShowInsterByOther(int, BoolCallback cb, const std::string& scene)
{
    InterstitialCallback = std::move(cb);
    Debug::LogSDK("ShowInsterByOther.scene" + scene);
}

bool KVSDKBase::CheckCanShowSpot(const std::string& type, int level)
{
    // Kept on every call, including refused ones; the level rule at the end reads it.
    _curLevel = level;
    Debug::LogSDK("spot level:" + std::to_string(level));
    const std::optional<GameConfig> config = GetGameConfig();
    // Missing spacing data never blocks an ad: the check fails open here and at the rates lookup
    // below.
    if (!config || !config->ad_interval)
    {
        Debug::LogSDK("插屏check：err");
        return true;
    }
    // Refers into the local copy held by config, so it must not be kept beyond this call.
    const DataStruct::SpotOnlineData& spacing = *config->ad_interval;
    // From 12 up, the interval alone decides, for every type and level, and the counters below
    // stay untouched. With an interval of 30 and the last permission at second 1000, second 1029
    // is refused and 1030 allowed, which restarts the wait.
    if (spacing.interval >= 12)
    {
        const std::int64_t now = KorvelFramework::Utility::DateTime::GetTimeStampSecond();
        if (now - _lastSpotTime >= spacing.interval)
        {
            // The wait runs from the permission, not from an ad actually being shown.
            _lastSpotTime = now;
            return true;
        }
        Debug::LogSDK("插屏限制：没到最小间隔时间" + std::to_string(spacing.interval));
        return false;
    }
    // Below 12, only "pause" and "finish" are limited; other types pass without being counted.
    const bool pause = type == "pause";
    if (!pause && type != "finish")
        return true;
    // The rates list is positional: entry 0 holds the rule for pauses, entry 1 the one for
    // finishes.
    const std::size_t index = pause ? 0 : 1;
    if (!spacing.rates || spacing.rates->size() <= index)
    {
        Debug::LogSDK("插屏check：err");
        return true;
    }
    const DataStruct::SpotOnlineDetail& rule = (*spacing.rates)[index];
    // Each type has its own counter, and refused calls count too. With a rate of 3, calls 3, 6 and
    // 9 get past the next test. The rate test comes first there, which also keeps the modulo from
    // dividing by zero.
    const int count = pause ? ++_pauseSpotCount : ++_finishSpotCount;
    // A rate of 0 (or below) is never met.
    if (rule.rate <= 0 || count % rule.rate != 0)
    {
        Debug::LogSDK((pause ? "插屏限制：没到暂停间隔次数" : "插屏限制：没到结束间隔次数") + std::to_string(rule.rate));
        return false;
    }
    // Meeting the count is not enough: the level must reach rule.index, unless it is -1. With rate
    // 3 and index 5, a third pause on level 4 is refused, and the next chance is the sixth.
    return _curLevel == -1 || _curLevel >= rule.index;
}

AdInterType KVSDKBase::GetIntersType()
{
    // The position advances on every call, even while there is no list to choose from.
    const int position = _spotCount++;
    const std::optional<GameConfig> config = GetGameConfig();
    if (!config || config->spots.empty())
        return AdInterType::spot_sys;
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = config->spots.find(',', start);
        // Runs at least once, so entries is never empty and the modulo below has a nonzero
        // divisor. A trailing comma adds an empty entry, which ends up as spot_sys.
        entries.push_back(config->spots.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Takes the entries in turn. With "wxv,wxicon,other" and the channel "wx", successive calls
    // give videospot, matrixspot and spot_sys, then start again at the first.
    const std::string& entry = entries[static_cast<std::size_t>(position) % entries.size()];
    const std::string channel = GetIntersTypeChannel();
    if (entry.find(channel + "v") != std::string::npos)
        return AdInterType::videospot;
    if (entry.find(channel + "icon") != std::string::npos)
        return AdInterType::matrixspot;
    return AdInterType::spot_sys;
}

bool KVSDKBase::IsLoadInters() { return true; }

void KVSDKBase::ShowReward(const std::string&, Callback suc, Callback fail)
{
    // Cleared so that the result of the previous video cannot count for this one. Callbacks of an
    // earlier request are replaced without being run.
    IsRewardSuc = false;
    RewardAdSuc = std::move(suc);
    RewardAdFail = std::move(fail);
}

void KVSDKBase::ShowReward(const std::string& scene, Callback suc, Callback fail, bool)
{
    // The extra flag has no effect in the base.
    ShowReward(scene, std::move(suc), std::move(fail));
}

void KVSDKBase::ReloadReward() { Debug::LogSDK("ReloadReward"); }
bool KVSDKBase::IsLoadReward() { return true; }
void KVSDKBase::ShowCustomAd(float, float, float, float) { Debug::LogSDK("ShowCustomAd"); }
void KVSDKBase::HideCustomAd() { Debug::LogSDK("HideCustomAd"); }
bool KVSDKBase::IsOpenPay() { return false; }

bool KVSDKBase::IsOpenBanner()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // Without a configuration the switch counts as on; with one, only the value 1 turns it on. The
    // two interstitial switches below follow the same rule.
    return !config || config->ad_offer == 1;
}

bool KVSDKBase::IsOpneInters()
{
    const std::optional<GameConfig> config = GetGameConfig();
    return !config || config->ad_icon == 1;
}

bool KVSDKBase::IsOpneOtherInters()
{
    const std::optional<GameConfig> config = GetGameConfig();
    return !config || config->otherspot == 1;
}

// From here to GetUserInfo() the base methods only log. They do not run the callbacks they are
// given, so a caller gets no answer from them.
void KVSDKBase::CallPay(int, GoodsCallback, TextCallback) { Debug::LogSDK("SDK.CallPay.Start"); }

void KVSDKBase::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback, TextCallback)
{
    Debug::LogSDK("SDK.DeliverySuc.actionId =" + std::to_string(goods.actionId));
}

void KVSDKBase::CheckReplenishment(GoodsCallback, TextCallback) { Debug::LogSDK("SDK.CheckPayOrder"); }
void KVSDKBase::ReplenishmentSuc(const DataStruct::GoodsData&, Callback, TextCallback)
{
    Debug::LogSDK("SDK.ReplenishmentSuc");
}

void KVSDKBase::GetOnLineDataSuc(Callback, TextCallback) { Debug::LogSDK("SDK.GetOnLineDataSuc"); }
void KVSDKBase::GetOnLineDataComplete(bool) { Debug::LogSDK("SDK.GetOnLineDataComplete"); }
void KVSDKBase::StartRecord(Callback, TextCallback) { Debug::LogSDK("SDK.StartRecord"); }
void KVSDKBase::StopRecord(Callback, TextCallback) { Debug::LogSDK("SDK.StopRecord"); }
void KVSDKBase::ShareRecord(Callback, Callback, Callback) { Debug::LogSDK("SDK.ShareRecord"); }
void KVSDKBase::OpenCustomerServicePage(BoolCallback) { Debug::LogSDK("SDK.OpenCustomerServicePage"); }
void KVSDKBase::Share(const std::string& location, BoolCallback)
{
    Debug::LogSDK("KVSDKBase.Share.location: " + location);
}
void KVSDKBase::Invite(BoolCallback) { Debug::LogSDK("KVSDKBase.Invite "); }
void KVSDKBase::QueryInviteData(std::function<void(const std::vector<DataStruct::InviteDataList>&)>)
{
    Debug::LogSDK("KVSDKBase.QueryInviteData");
}
void KVSDKBase::GetUserInfo(std::function<void(const DataStruct::UserInfo&)>, UserInfoFail)
{
    Debug::LogSDK("SDK.GetUserInfo");
}

int KVSDKBase::GetAge()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // The server's value is an index into _ages. Anything outside 0 to 2, or no configuration,
    // gives the last entry.
    if (config && config->AgeAppropriate >= 0 && config->AgeAppropriate <= 2)
        return _ages[static_cast<std::size_t>(config->AgeAppropriate)];
    return _ages.back();
}

void KVSDKBase::QuitGame() {}
std::string KVSDKBase::GetPayload() { return KViOSConfig::AppId; }
std::string KVSDKBase::GetTopOnId() { return KViOSConfig::TopOnId; }
std::string KVSDKBase::GetTopOnKey() { return KViOSConfig::TopOnKey; }
std::string KVSDKBase::GetTopOnBannerId() { return KViOSConfig::TopOnBannerId; }
std::string KVSDKBase::GetTopOnInterId() { return KViOSConfig::TopOnIntersId; }
std::string KVSDKBase::GetTopOnRewardId() { return KViOSConfig::TopOnRewardId; }

bool KVSDKBase::LevelTrack()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // An exact text comparison: "100" passes, "100.0" does not. The draw for smaller shares is in
    // SetCanLevelTrack().
    return config && config->trackNum == "100";
}

void KVSDKBase::VibrateShort()
{
    // The base does not vibrate; it only logs that the switch is off.
    if (!_isOpenVibrate)
        Debug::LogSDK("isOpenVibrate = False");
}

void KVSDKBase::VibrateLong()
{
    if (!_isOpenVibrate)
        Debug::LogSDK("isOpenVibrate = False");
}

// Each call makes a new object, which the caller owns.
std::unique_ptr<KVFileBase> KVSDKBase::GetFile() { return std::make_unique<KVFileBase>(); }

void KVSDKBase::SaveImageToAlbum(const engine::Texture&, Callback, TextCallback) { Debug::LogSDK("SDK.SaveImageToAlbum"); }

// The prefix that GetIntersType() looks for in the spots list, here "wxv" and "wxicon".
std::string KVSDKBase::GetIntersTypeChannel() { return "wx"; }
int KVSDKBase::GetModelLevel() { return 0; }

void KVSDKBase::SetIsOpenVibrate(bool open)
{
    _isOpenVibrate = open;
    // Written inverted, as Init() reads it back on the next start.
    engine::Preferences::SetInt(VIBRATE_KEY, open ? 0 : 1);
}

std::optional<GameConfig> KVSDKBase::GetGameConfig() const
{
    // Empty until a login answer has been accepted. The configuration is returned by value, so
    // changes to the result do not reach _loginData.
    if (!_loginData)
        return std::nullopt;
    return _loginData->gameConfig;
}

std::optional<DataStruct::ClassAscribeto> KVSDKBase::GetAscribeto() const
{
    const std::optional<GameConfig> config = GetGameConfig();
    if (!config)
        return std::nullopt;
    return config->ascribeto;
}

void KVSDKBase::SetCanLevelTrack()
{
    // The presence of the key decides, not its value, so an installation is drawn once and a
    // stored 0 is final.
    if (engine::Preferences::HasKey(LEVEL_TRACK_KEY))
        return;
    // Call this only after the configuration has arrived: without one, 0 is stored and later calls
    // will not draw again.
    const std::optional<GameConfig> config = GetGameConfig();
    const bool tracked = config && !config->trackNum.empty() &&
                         KorvelFramework::Utility::Random::PassedProbability(LeadingNumber(config->trackNum));
    engine::Preferences::SetInt(LEVEL_TRACK_KEY, tracked ? 1 : 0);
}

void KVSDKBase::GetOnLineData(Callback suc, TextCallback fail)
{
    const std::string path = "mini/login/login?dataVersion=0&gameVersion=" + std::to_string(GetGameVersion()) +
                             "&newArchiveVersion=1";
    // The answer may come after the component is destroyed, so the callbacks hold a Ref and test
    // it instead of capturing this. After destruction a successful answer is dropped, while a
    // transport failure still reaches fail.
    engine::Ref<KVSDKBase> self(this);
    HttpManager::Instance().Get1(
        path,
        [self, suc, fail](const std::string& text) {
            if (KVSDKBase* sdk = self.Get())
                sdk->OnLoginAnswer(text, suc, fail);
        },
        [self, fail](const std::string& text) {
            // A transport failure is a failure whatever its text, an empty one included.
            if (fail)
                fail(text);
            // Looked up after fail has run, since that callback may itself have destroyed the
            // component.
            if (KVSDKBase* sdk = self.Get())
                sdk->GetOnLineDataComplete(false);
        },
        GetHttpHeader(), 1);
}

void KVSDKBase::OnLoginAnswer(const std::string& text, const Callback& suc, const TextCallback& fail)
{
    DataStruct::LoginRepon answer;
    const base::Result<> read = DataStruct::ParseRecord(text, answer);
    if (!read)
    {
        Debug::LogSDK("GetOnLineData" + read.error);
        if (fail)
            fail(read.error);
        GetOnLineDataComplete(false);
        return;
    }
    if (answer.code != 200 || !answer.data)
    {
        if (fail)
            fail(text);
        GetOnLineDataComplete(false);
        return;
    }
    _loginData = answer.data;
    if (engine::Preferences::GetString(USER_TAG_KEY).empty() && !_loginData->userTag.empty())
        engine::Preferences::SetString(USER_TAG_KEY, _loginData->userTag);
    GetOnLineDataSuc(suc, fail);
    GetOnLineDataComplete(true);
    SDKEvent::GetOnlineDataSuc.Invoke(*_loginData);
}

void KVSDKBase::QueryGameGood(int actionId, GoodsCallback suc, TextCallback fail)
{
    HttpManager::Instance().Get1(
        "api/goods/getGameGoodsByAIdUnSec?actionId=" + std::to_string(actionId),
        [suc, fail](const std::string& text) {
            HandleEnvelope<DataStruct::QueryGameGoodRespon>(text, fail, [&](const auto& answer, const std::string& raw) {
                // The envelope check covers only the code, so a 200 without goods has to be turned
                // into a failure here.
                if (!answer.data)
                {
                    if (fail)
                        fail(raw);
                    return;
                }
                // The requester is answered before the event's subscribers.
                if (suc)
                    suc(*answer.data);
                SDKEvent::CreateOrderSuc.Invoke(*answer.data);
            });
        },
        fail, GetHttpHeader(), 1);
}

std::string KVSDKBase::OrderSign(const std::string& orderId, int status)
{
    using KorvelFramework::Utility::Ecryption;
    // The id and the status number are joined without a separator and hashed twice, the second
    // time over the first hash's text. For id "A1" and status 2 the first input is A12. Quotes are
    // dropped first, so a quoted id gives the same signature.
    return Ecryption::MD5HashString(Ecryption::MD5HashString(WithoutQuotes(orderId) + std::to_string(status)));
}

std::string KVSDKBase::OrderStatusPath(const std::string& orderId, int status)
{
    // The signature is made from the id without quotes but before percent-encoding: for a/b the
    // query carries a%2Fb, while the hash covers a/b and the status.
    const std::string id = WithoutQuotes(orderId);
    return "mini/order/updateOrderStatus?orderSn=" + EncodeQueryValue(id) + "&status=" + std::to_string(status) +
           "&sign=" + EncodeQueryValue(OrderSign(id, status)) + "&channel=" +
           EncodeQueryValue(WithoutQuotes(GetPlatformString()));
}

void KVSDKBase::SetOrderStatus(const std::string& orderId, KV_OrderStatus status, Callback succ, TextCallback fail)
{
    HttpManager::Instance().Put1(
        OrderStatusPath(orderId, static_cast<int>(status)),
        [succ, fail](const std::string& text) {
            HandleEnvelope<DataStruct::SetOrderStatusRespon>(text, fail, [&](const auto&, const std::string&) {
                if (succ)
                    succ();
            });
        },
        fail, 5);
}

KorvelFramework::HttpHeaders KVSDKBase::GetHttpHeader()
{
    // Built anew for each request, so a user tag stored by a login is sent from the next request
    // on.
    KorvelFramework::HttpHeaders headers;
    headers.Set("Content-Type", "application/json");
    headers.Set("channel", GetPlatformString());
    headers.Set("platform", GetPlatform());
    headers.Set("umid", GetUMID());
    headers.Set("uuid", GetUUID());
    headers.Set("device", "");
    headers.Set("openid", GetOpenId());
    headers.Set("userTag", engine::Preferences::GetString(USER_TAG_KEY));
    return headers;
}

KorvelFramework::StringMap KVSDKBase::GetUserinfoWhenCreatorOrder()
{
    StoragerManager& storage = StoragerManager::Instance();
    std::string firstTime = storage.GetString(storage.kv_first_create_order, "");
    if (firstTime.empty())
    {
        firstTime = std::to_string(KorvelFramework::Utility::DateTime::GetTimeStamp());
        storage.SetString(storage.kv_first_create_order, firstTime);
    }
    KVSDKManager& manager = KVSDKManager::Instance();
    const std::string level = std::to_string(manager.GetCurLevel());
    const std::string model = manager.GetLevelModel();
    const std::vector<DataStruct::CurrLvInfo> current{{model, level, "start"}};

    KorvelFramework::StringMap report;
    report.Set("login", std::to_string(storage.GetInt(storage.kv_login_times, 0)));
    report.Set("firsttime", firstTime);
    report.Set("lv", level);
    report.Set("dec", "start");
    report.Set("model", model);
    report.Set("currLvInfo", DataStruct::WriteList(current).dump());
    report.Set("showcount_spot", std::to_string(storage.GetInt(storage.intersTime, 0)));
    report.Set("showcount_video", std::to_string(storage.GetInt(storage.rewardTime, 0)));
    report.Set("showcount_banner", std::to_string(storage.GetInt(storage.bannerTime, 0)));
    report.Set("versionName", std::to_string(GetGameVersion()));
    return report;
}

std::string KVSDKBase::AddHeadWhenCreatorOrder()
{
    // Not a pure conversion: building the report may store the time of the first order.
    return KorvelFramework::Utility::Ecryption::Base64Encrypt(GetUserinfoWhenCreatorOrder().ToJson());
}

void KVSDKBase::CreateUID()
{
    _uuid = engine::Preferences::GetString(UUID_KEY);
    if (!_uuid.empty())
    {
        // The user counts as new only in the run that creates the identifier; a stored one clears
        // the flag.
        _isNewUser = false;
        return;
    }
    _isNewUser = true;
    // The identifier names this installation to the server: draw it from the system's cryptographic
    // source, not the game's seeded generator. Rejection sampling keeps the 62 characters uniform.
    _uuid.clear();
    // 248 is 4 times 62, so each character belongs to exactly four accepted byte values; with all
    // 256, the first eight characters would have five. Byte 200, for example, gives index 14, the
    // letter E. The outer loop draws another 64 bytes if too many were rejected.
    while (_uuid.size() < 32)
        for (const std::uint8_t byte : KorvelFramework::Utility::Ecryption::RandomBytes(64))
            if (byte < 248 && _uuid.size() < 32)
                _uuid.push_back(UUID_ALPHABET[byte % 62]);
    // Saved at once, so the next start finds the same identifier.
    engine::Preferences::SetString(UUID_KEY, _uuid);
}

void KVSDKBase::CreateUnifiedOrder(int actionId, const std::string& appId, const std::string& engineVersion,
                                   std::function<void(const DataStruct::CreateOrderData&)> suc, TextCallback fail)
{
    KorvelFramework::HttpHeaders headers = GetHttpHeader();
    headers.Set("engineVersion", engineVersion);
    headers.Set("gameVersion", std::to_string(GetGameVersion()));
    headers.Set("aymentType", "2");
    using DataStruct::FormText;
    const KorvelFramework::HttpForm body =
        FormBody(DataStruct::CreateOrderForm{FormText::Of(appId), FormText::Of(appId), FormText::Of(std::to_string(actionId)),
                                             FormText::Of("CNY"), FormText::Of(AddHeadWhenCreatorOrder()), FormText::Of("1")});
    KorvelFramework::HttpManager::Instance().Post1(
        "mini/order/unifyCreateOrder", body,
        [suc, fail](const std::string& text) {
            DataStruct::CreateOrderRespon answer;
            const base::Result<> read = DataStruct::ParseRecord(text, answer);
            if (!read)
            {
                if (fail)
                    fail(read.error);
                return;
            }
            if (answer.code != 200 || !answer.data)
            {
                if (fail)
                    fail(text);
                return;
            }
            if (suc)
                suc(*answer.data);
        },
        fail, headers, 1);
}

} // namespace KorvelSDK
