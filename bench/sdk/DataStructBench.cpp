// Reading and writing the login answer, the largest record the SDK parses (once per start-up, and on
// the local server once per login).
#include <benchmark/benchmark.h>

#include "sdk/core/DataStruct.h"

namespace
{
using namespace KorvelSDK::DataStruct;

// Fills a record in memory and writes it with RecordText, so the sample follows the current record
// definitions instead of being a stored text.
std::string LoginText()
{
    LoginRepon answer;
    answer.code = 200;
    // emplace returns a reference into `answer`, so the lines below fill the answer in place.
    LoginData& data = answer.data.emplace();
    data.userTag = "tag";
    GameConfig& config = data.gameConfig.emplace();
    config.isbn = "ISBN 978-7-0000-0000-0";
    config.spots = "wxv1,wxicon2,other";
    SpotOnlineData& spacing = config.ad_interval.emplace();
    spacing.rates.emplace(2);
    config.gameStartSpot.emplace();
    config.user_ad_rule.emplace();
    config.gameCustom = RecordMap{{"a", "1"}, {"b", "2"}};
    ADConfig& ads = data.adConfig.emplace();
    ads.bid = std::vector<std::string>(4, "adunit-0123456789abcdef");
    return RecordText(answer);
}

void BM_ParseLoginAnswer(benchmark::State& state)
{
    // Built once, outside the loop, so only parsing is timed.
    const std::string text = LoginText();
    for (auto _ : state)
    {
        // A fresh record per pass keeps a parse from landing on already filled fields; building
        // and destroying it is part of the measured time.
        LoginRepon answer;
        benchmark::DoNotOptimize(ParseRecord(text, answer));
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLoginAnswer);

void BM_WriteLoginAnswer(benchmark::State& state)
{
    LoginRepon answer;
    // One untimed parse supplies the record that every pass writes.
    ParseRecord(LoginText(), answer);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordText(answer));
}
BENCHMARK(BM_WriteLoginAnswer);
} // namespace
