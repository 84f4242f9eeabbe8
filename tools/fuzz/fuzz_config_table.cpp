// Feeds arbitrary text to the three table parsers and the unscrambler: none may crash, hang or read
// out of bounds, and the strict parser may only fail with its own error or a conversion error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "framework/core/config/ConfigReader.h"

using KorvelFramework::ConfigError;
using KorvelFramework::ConfigProperty;
using KorvelFramework::ConfigReader;
using KorvelFramework::CsvFieldAttribute;

namespace
{
enum class Kind
{
    Small = 0,
    Large = 1,
};

// Has a field for each kind of conversion under test: integers of two widths, both floating-point
// types, a flag, text, an enum and a cell that passes through a method.
struct Row
{
    int id = 0;
    long long big = 0;
    float speed = 0.0f;
    double precise = 0.0;
    bool flag = false;
    std::string name;
    Kind kind = Kind::Small;
    std::string tagged;

    // Registered in CsvFields as the converter of the tagged column, so that parsing also goes
    // through a member function.
    std::string Tag(const std::string& cell) { return "<" + cell + ">"; }

    static std::vector<CsvFieldAttribute<Row>> CsvFields()
    {
        using F = CsvFieldAttribute<Row>;
        return {F::Field("id", &Row::id),         F::Field("big", &Row::big),
                F::Field("speed", &Row::speed),   F::Field("precise", &Row::precise),
                F::Field("flag", &Row::flag),     F::Field("name", &Row::name),
                F::Enum("kind", &Row::kind, {{"Small", Kind::Small}, {"Large", Kind::Large}}),
                F::Field("tagged", &Row::tagged, &Row::Tag, "Tag")};
    }
    // A shorter list than CsvFields: the 64-bit, enum and tagged columns are left out here.
    static std::vector<ConfigProperty<Row>> ConfigProperties()
    {
        using P = ConfigProperty<Row>;
        return {P::Property("id", &Row::id), P::Property("speed", &Row::speed), P::Property("flag", &Row::flag),
                P::Property("name", &Row::name), P::Property("precise", &Row::precise)};
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    base::Log::SetEnabled(false);
    return 0;
}

// Each parser has its own try block, so an error in one does not keep the next from running. Only
// ConfigError is caught; any other exception leaves this function and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is not zero-terminated, so the parsers have to stop at the view's length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        (void)ConfigReader::ParseToList(text);
    }
    catch (const ConfigError&)
    {
    }
    try
    {
        (void)ConfigReader::ParseByAttribute<Row>(text);
    }
    catch (const ConfigError&)
    {
    }
    try
    {
        (void)ConfigReader::ParseConfig<Row>(text);
    }
    catch (const ConfigError&)
    {
    }
    // Empty input has no first byte to serve as the key.
    if (size > 0)
    {
        // The key ranges from 0 to 255, and its byte also stays in the text being unscrambled.
        const int key = data[0];
        const std::string plain = ConfigReader::DecryptConfig(text, true, key);
        // Uses the same key as the step before. The comparison goes by length, so zero bytes
        // inside the data count too.
        const std::vector<std::uint8_t> again = ConfigReader::EncryptConfig(plain, key);
        if (std::string_view(reinterpret_cast<const char*>(again.data()), again.size()) != text)
            __builtin_trap(); // scrambling must undo unscrambling exactly
    }
    return 0;
}
