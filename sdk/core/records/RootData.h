#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK::DataStruct
{

/// The envelope {"code", "msg", "data"} the publisher's server answers in; code 200 means success.
/// The server writes every answer through `Text` and the SDK's services read the code through
/// `CodeOf`, so both sides agree on one shape. The payload is carried as it stands: each endpoint
/// reads it into its own record.
struct RootData
{
    static constexpr int SUCCESS = 200;

    int code = 0;
    std::string msg;
    nlohmann::ordered_json data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("msg", self.msg);
        fields("data", self.data);
    }

    /// The envelope as compact text; invalid UTF-8 in an echoed value is replaced, never thrown.
    static std::string Text(int code, const std::string& msg, const nlohmann::ordered_json& data)
    {
        return WriteRecord(RootData{code, msg, data}).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    /// The code of an answer text. Only the code is read (a message of an odd type does not spoil an
    /// answer); the refusal says why when the text is not JSON (the parser's message) or carries no
    /// whole-number code.
    static base::Result<int> CodeOf(std::string_view text)
    {
        const base::Result<nlohmann::ordered_json> answer = base::JsonText::Parse(text);
        if (!answer)
            return base::Result<int>::Failure(answer.error);
        Code read;
        if (!ReadRecord(*answer.value, read) || !read.code)
            return base::Result<int>::Failure("the answer has no whole-number code");
        return base::Result<int>::Success(*read.code);
    }

private:
    /// The code alone: absent stays absent, so an answer without one is told from code 0.
    struct Code
    {
        std::optional<int> code;

        template <class Self, class Fields>
        static void Visit(Self& self, Fields& fields)
        {
            fields("code", self.code);
        }
    };
};

} // namespace KorvelSDK::DataStruct
