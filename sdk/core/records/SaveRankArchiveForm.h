#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of a score upload ("mini/archives/saveRankArchive"): the Base64 of the JSON object
/// {key: score}, and the optional free text, name, avatar and location stored with it.
struct SaveRankArchiveForm
{
    FormText rankContents;
    FormText extendField;
    FormText userName;
    FormText avatar;
    FormText city;
    FormText province;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("rankContents", self.rankContents);
        fields("extendField", self.extendField);
        fields("userName", self.userName);
        fields("avatar", self.avatar);
        fields("city", self.city);
        fields("province", self.province);
    }
};

} // namespace KorvelSDK::DataStruct
