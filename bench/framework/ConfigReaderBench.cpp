// Parsing a design table of 10,000 rows with each of the three parsers, and unscrambling it.
#include <benchmark/benchmark.h>

#include <string>

#include "base/Log.h"
#include "framework/core/config/ConfigReader.h"

using KorvelFramework::ConfigProperty;
using KorvelFramework::ConfigReader;
using KorvelFramework::CsvFieldAttribute;

namespace
{
// Sets both the size of the table and the rows/s figure in Report, so the two can't drift apart.
constexpr int ROWS = 10000;

// The row type the two typed parsers fill. The same eight columns are described twice, once per
// parser, and the names must equal those in the header line of Table(); a new column has to be
// added in all these places.
struct LevelRow
{
    int id = 0;
    std::string name;
    float speed = 0.0f;
    int reward = 0;
    bool boss = false;
    float radius = 0.0f;
    int props = 0;
    std::string theme;

    static std::vector<CsvFieldAttribute<LevelRow>> CsvFields()
    {
        using F = CsvFieldAttribute<LevelRow>;
        return {F::Field("id", &LevelRow::id),         F::Field("name", &LevelRow::name),
                F::Field("speed", &LevelRow::speed),   F::Field("reward", &LevelRow::reward),
                F::Field("boss", &LevelRow::boss),     F::Field("radius", &LevelRow::radius),
                F::Field("props", &LevelRow::props),   F::Field("theme", &LevelRow::theme)};
    }
    static std::vector<ConfigProperty<LevelRow>> ConfigProperties()
    {
        using P = ConfigProperty<LevelRow>;
        return {P::Property("id", &LevelRow::id),       P::Property("name", &LevelRow::name),
                P::Property("speed", &LevelRow::speed), P::Property("reward", &LevelRow::reward),
                P::Property("boss", &LevelRow::boss),   P::Property("radius", &LevelRow::radius),
                P::Property("props", &LevelRow::props), P::Property("theme", &LevelRow::theme)};
    }
};

// The text is built on the first call and then shared, so all benchmarks work on identical input.
// Three lines precede the data: column names, descriptions and types.
const std::string& Table()
{
    static const std::string text = [] {
        std::string t = "id,name,speed,reward,boss,radius,props,theme\nlevel number,shown name,...\nint,string,...\n";
        // For i = 9 this gives "10,Level 10,1.500000,109,True,1.000000,49,harbour". Every tenth
        // row is a boss, and the remainders keep the values varied but the same on each run.
        for (int i = 0; i < ROWS; ++i)
            t += std::to_string(i + 1) + ",Level " + std::to_string(i + 1) + "," + std::to_string(1.0 + i % 7 * 0.25) +
                 "," + std::to_string(100 + i) + "," + (i % 10 == 9 ? "True" : "False") + "," +
                 std::to_string(0.5 + i % 5 * 0.125) + "," + std::to_string(40 + i % 60) + ",harbour\n";
        return t;
    }();
    return text;
}

// Call it after the timing loop, when iterations() is final. The rows are given per iteration and
// the library scales them, whereas the bytes must be a total and are multiplied here.
void Report(benchmark::State& state)
{
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(ROWS), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Table().size()));
}
} // namespace

static void BM_ParseToList(benchmark::State& state)
{
    // Keeps log output out of the timing; logging stays off after this function returns.
    base::Log::SetEnabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigReader::ParseToList(Table()));
    Report(state);
}
BENCHMARK(BM_ParseToList)->Unit(benchmark::kMillisecond);

static void BM_ParseByAttribute(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigReader::ParseByAttribute<LevelRow>(Table()));
    Report(state);
}
BENCHMARK(BM_ParseByAttribute)->Unit(benchmark::kMillisecond);

static void BM_ParseConfig(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigReader::ParseConfig<LevelRow>(Table()));
    Report(state);
}
BENCHMARK(BM_ParseConfig)->Unit(benchmark::kMillisecond);

static void BM_DecryptConfig(benchmark::State& state)
{
    // Scrambled once, outside the loop, so only the way back is timed. Both calls must get the
    // same last argument for the text to come back.
    const std::vector<std::uint8_t> scrambled = ConfigReader::EncryptConfig(Table(), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigReader::DecryptConfig(std::span<const std::uint8_t>(scrambled), false, 0x5A));
    Report(state);
}
BENCHMARK(BM_DecryptConfig)->Unit(benchmark::kMillisecond);
