#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK::DataStruct
{

/// One archived preference write, {"t", "k", "v"} in that order: the SDK pools and uploads these,
/// the server keeps them as the texts it received and hands them back on download. `v` is the value
/// as it was written (text, whole or floating-point number).
struct ArchiveCategory
{
    /// The type of the write (`t`).
    enum KeyType
    {
        String = 0,
        Int = 1,
        Float = 2,
    };

    int t = String;
    std::string k;
    nlohmann::ordered_json v;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("t", self.t);
        fields("k", self.k);
        fields("v", self.v);
    }

    /// The write as JSON text (an entry of an upload batch).
    std::string Text() const { return WriteRecord(*this).dump(); }

    /// Why `entry` is not a write, or nullptr when it is one (then `category` holds it). A write is
    /// an object, or the text of one, with `t` a whole number 0..2, `k` a text and `v` present (null
    /// included).
    static const char* Problem(const nlohmann::ordered_json& entry, ArchiveCategory& category)
    {
        constexpr const char* NOT_A_WRITE = "is not a Category {t, k, v}";
        base::Result<nlohmann::ordered_json> object;
        if (entry.is_string() && !(object = base::JsonText::Parse(entry.template get<std::string>())))
            return NOT_A_WRITE;
        Present read;
        if (!ReadRecord(entry.is_string() ? *object.value : entry, read) || !read.t || !read.k || !read.v)
            return NOT_A_WRITE;
        if (*read.t < String || *read.t > Float)
            return "has a type other than 0, 1 or 2";
        category = ArchiveCategory{static_cast<int>(*read.t), std::move(*read.k), std::move(*read.v)};
        return nullptr;
    }

    /// `v` as an int: a number or a numeric text, within the range of an int.
    bool IntValue(int& out) const
    {
        double value = 0.0;
        if (v.is_number())
            value = v.template get<double>();
        else if (!v.is_string() || !WholeText(v.template get<std::string>(), value))
            return false;
        if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(value);
        return true;
    }

    /// `v` as a float: a number or a numeric text, within the range of a float.
    bool FloatValue(float& out) const
    {
        if (v.is_number_float() || v.is_string())
        {
            double value = 0.0;
            try
            {
                value = v.is_string() ? std::stod(v.template get<std::string>()) : v.template get<double>();
            }
            catch (const std::exception&)
            {
                return false;
            }
            if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
                return false;
            out = static_cast<float>(value);
            return true;
        }
        int whole = 0;
        if (!IntValue(whole))
            return false;
        out = static_cast<float>(whole);
        return true;
    }

    /// `v` as a text: a text as it is, any other value as its JSON text.
    std::string TextValue() const { return v.is_string() ? v.template get<std::string>() : v.dump(); }

    /// The write of `entry`; false, and `category` unchanged, when it is not one.
    static bool Read(const nlohmann::ordered_json& entry, ArchiveCategory& category)
    {
        return Problem(entry, category) == nullptr;
    }

private:
    /// A text that is a number from its first character to its last.
    static bool WholeText(const std::string& text, double& value)
    {
        try
        {
            std::size_t used = 0;
            value = std::stod(text, &used);
            return used == text.size();
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    /// The members as they are present, so that a missing one is told from a default.
    struct Present
    {
        std::optional<std::int64_t> t;
        std::optional<std::string> k;
        std::optional<nlohmann::ordered_json> v;

        template <class Self, class Fields>
        static void Visit(Self& self, Fields& fields)
        {
            fields("t", self.t);
            fields("k", self.k);
            fields("v", self.v);
        }
    };
};

} // namespace KorvelSDK::DataStruct
