#pragma once

#include "framework/core/http/StringMap.h"
#include "sdk/core/records/RecordJson.h"

namespace KorvelSDK
{

/// A request record as the HTTP client's form: its members that carry a value, in the record's order,
/// so the SDK sends exactly the shape the server reads.
template <class Form>
KorvelFramework::HttpForm FormBody(const Form& form)
{
    KorvelFramework::HttpForm body;
    for (const auto& [name, text] : DataStruct::FormMembers(form))
        body.Set(name, text);
    return body;
}

} // namespace KorvelSDK
