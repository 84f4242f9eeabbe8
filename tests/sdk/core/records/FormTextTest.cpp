/*
 * Reads form members of whatever JSON type and checks that each keeps its kind beside its text. A
 * missing member and a null one stay distinguishable.
 */
#include "sdk/core/records/FormText.h"

#include <gtest/gtest.h>

#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/SubscribeForm.h"

namespace
{
using KorvelSDK::DataStruct::FormText;

TEST(FormTextTest, EveryMemberOfAFormReadsAndSaysWhatItWas)
{
    KorvelSDK::DataStruct::SubscribeForm form;
    ASSERT_TRUE(KorvelSDK::DataStruct::ParseRecord(R"({"template_id":"t-1","data":{"a":1},"expire":5,"messageType":null})",
                                                   form));
    EXPECT_EQ(form.template_id.kind, FormText::Text);
    EXPECT_EQ(form.template_id.text, "t-1");
    EXPECT_EQ(form.data.kind, FormText::Other);
    EXPECT_EQ(form.data.text, R"({"a":1})");
    EXPECT_EQ(form.expire.kind, FormText::Number);
    // The number 5 counts as true.
    EXPECT_TRUE(form.expire.Is(true));
    EXPECT_FALSE(form.expire.Is(false));
    EXPECT_EQ(form.expire.text, "5");
    EXPECT_EQ(form.messageType.kind, FormText::Null);

    KorvelSDK::DataStruct::SubscribeForm absent;
    ASSERT_TRUE(KorvelSDK::DataStruct::ParseRecord("{}", absent));
    EXPECT_EQ(absent.template_id.kind, FormText::Absent);
    // Kinds are not restored on writing: the object and the number leave as quoted text, and only
    // null stays null.
    EXPECT_EQ(KorvelSDK::DataStruct::RecordText(form), R"({"template_id":"t-1","data":"{\"a\":1}","expire":"5","messageType":null})");
}
} // namespace
