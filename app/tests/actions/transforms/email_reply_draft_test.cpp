#include "app/actions/transforms/email_reply_draft.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/actions/transforms/reply_subject.h"
#include "app/tests/actions/transforms/transform_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EmailReplyDraftTest = test::TransformTest;

TEST(ReplySubject, EightWordsStayWholeAndNineAreCutWithAnEllipsis) {
  const struct {
    std::string_view reply;
    std::string_view subject;
  } cases[] = {
      {"Thanks, I will send the report by Friday.", "Re: Thanks, I will send the report by Friday"},
      {"  Sure thing...  ", "Re: Sure thing"},
      {"Thanks, I will send the full report by Friday.", "Re: Thanks, I will send the full report by…"},
      {"one\ntwo   three\tfour five six seven eight nine", "Re: one two three four five six seven eight…"},
      {"...", "Re: "},
      {"", "Re: "},
  };
  for (const auto& c : cases) EXPECT_EQ(reply_subject(c.reply), c.subject) << c.reply;
}

TEST_F(EmailReplyDraftTest, TheReplyOpensAsAnEmailCardToNobodyWithTheUsersClosing) {
  settings.email_sign_off = "Cheers,";
  settings.email_signature = " Bea ";
  answer = "Thanks, see you Monday.[[NL]]Bea";
  draft_email_reply(transforms(), services(), "Can we meet Monday?");

  EXPECT_THAT(requests, ElementsAre("4:Can we meet Monday?"));
  EXPECT_EQ(cards.email.peek(), (PendingEmail{"", "", "Re: Thanks, see you Monday.\nBea",
                                              "Hi,\n\nThanks, see you Monday.\nBea\n\nCheers,\nBea", 32}));
  EXPECT_TRUE(cards.open.email);
  EXPECT_EQ(stats().lifetime_emails_drafted, 1u);
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/email_confirm", "focus"));
}

TEST_F(EmailReplyDraftTest, WithoutSignatureOrDisplayNameTheReplyHasNoClosing) {
  answer = "Yes.";
  draft_email_reply(transforms(), services(), "Coming?");
  EXPECT_EQ(cards.email.peek()->body, "Hi,\n\nYes.");
  EXPECT_EQ(cards.email.peek()->subject, "Re: Yes");
}

TEST_F(EmailReplyDraftTest, AFailedOrUnavailableModelOpensNoCard) {
  spanish = true;
  model_fails("bad reply line");
  draft_email_reply(transforms(), services(), "Coming?");
  model_unavailable();
  draft_email_reply(transforms(), services(), "Coming?");
  EXPECT_THAT(statuses(), ElementsAre("Error: no se pudo redactar la respuesta failed",
                                      "Error: el modelo aún se está cargando failed"));
  EXPECT_EQ(log.text(), "[kovi] email reply draft failed: bad reply line\n");
  EXPECT_EQ(cards.email.peek(), std::nullopt);
  EXPECT_EQ(stats().lifetime_emails_drafted, 0u);
}

}  // namespace
}  // namespace nuvra
