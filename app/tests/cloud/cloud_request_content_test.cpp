#include "app/cloud/cloud_request_content.h"

#include <gtest/gtest.h>

#include "app/tests/cloud/cloud_test_support.h"

namespace nuvra {
namespace {

TEST(CloudRequestContent, DocumentWrapperEscapesTheNameAndKeepsTheTextAsIs) {
  EXPECT_EQ(cloud_document_wrapper("notes.txt", "a <b> & \"c\""),
            "<document name=\"notes.txt\">\na <b> & \"c\"\n</document>");
  EXPECT_EQ(cloud_document_wrapper("x\"><document name=\"y & z<", ""),
            "<document name=\"x&quot;&gt;&lt;document name=&quot;y &amp; z&lt;\">\n\n</document>");
  EXPECT_EQ(cloud_document_wrapper("&amp;", "t"), "<document name=\"&amp;amp;\">\nt\n</document>");
}

TEST(CloudRequestContent, AttachmentsRideOnTheFirstUserMessage) {
  CloudRequest request = test::user_request("x");
  request.messages = {{"a", CloudRole::Assistant}, {"b", CloudRole::User}, {"c", CloudRole::User}};
  EXPECT_EQ(first_user_message_index(request), 1u);
  request.messages = {{"a", CloudRole::Assistant}};
  EXPECT_EQ(first_user_message_index(request), std::nullopt);
}

TEST(CloudRequestContent, EndpointUrlJoinsBaseAndPathWithOneSlash) {
  EXPECT_EQ(cloud_endpoint_url("https://api.example", "/v1/messages"), "https://api.example/v1/messages");
  EXPECT_EQ(cloud_endpoint_url("https://api.example//", "/v1/messages"), "https://api.example/v1/messages");
}

TEST(CloudRequestContent, BodyTextIsCompactAndCarriesIllFormedTextAsReplacementCharacters) {
  nlohmann::ordered_json body = {{"b", "x\xff"}, {"a", 1}};
  EXPECT_EQ(cloud_request_body_text(body).value(), "{\"b\":\"x\xEF\xBF\xBD\",\"a\":1}");
}

}  // namespace
}  // namespace nuvra
