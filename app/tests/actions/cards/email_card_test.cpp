#include "app/actions/cards/email_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/actions/cards/email_link.h"
#include "app/records/contact_records.h"
#include "app/tests/actions/cards/card_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class EmailCardTest : public test::CardTest {
 protected:
  // A draft to Ana pending, as spoken, and the bar's record cleared.
  PendingEmail show_draft() {
    const PendingEmail card{"Ana", "ana@example.com", "", "Hi Ana,\n\nlate", 13};
    show_email_confirm(services(), card);
    bar.clear();
    return card;
  }
};

TEST_F(EmailCardTest, ABlankDraftIsComposedFromTheSettingsCountedAndShownWithTheBarFocused) {
  settings.email_greeting = "  Hello ";
  settings.display_name = "Bea Ruiz";  // the signature when the e-mail signature is blank
  settings.email_signature = "   ";
  execute_blank_email(services(), " see you at five ");

  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/email_confirm", "focus"));
  EXPECT_THAT(payloads_of("kovi://flowbar/email_confirm"),
              ElementsAre(R"({"to_name":"","to_email":"","subject":"",)"
                          R"("body":"Hello,\n\nsee you at five\n\nBest,\nBea Ruiz","body_cursor":23})"));
  EXPECT_TRUE(cards.open.email);
  EXPECT_EQ(stats().lifetime_emails_drafted, 1u);
  EXPECT_EQ(stats().email_activity_log, std::vector<std::uint64_t>{now_unix_seconds});
}

TEST_F(EmailCardTest, AContactNamedInTheCommandBecomesTheRecipient) {
  add_contact(records.contacts, "Ana López", "ana@example.com", std::nullopt);
  add_contact(records.contacts, "Luis", std::nullopt, "+34 600 111 222");
  execute_blank_email_to(services(), "ana lopez, I'm running late");
  EXPECT_EQ(cards.email.peek(),
            (PendingEmail{"Ana López", "ana@example.com", "", "Hi Ana López,\n\nI'm running late", 31}));

  // A contact without an address is not told apart from no contact at all.
  for (const std::string_view text : {"Luis", "Marta hello"}) {
    bar.clear();
    execute_blank_email_to(services(), text);
    EXPECT_THAT(statuses(), ElementsAre("Error: Couldn't find that contact failed")) << text;
    EXPECT_THAT(payloads_of("kovi://flowbar/email_confirm"), IsEmpty()) << text;
  }
  EXPECT_EQ(stats().lifetime_emails_drafted, 1u);
  // The whole text as a name, when no mention with a message matches.
  EXPECT_EQ(find_contact_for_email(records.contacts, "  Ana López ")->contact.name, "Ana López");
}

TEST_F(EmailCardTest, ConfirmingOpensTheEditedDraftWithEachPartEncoded) {
  show_draft();
  EXPECT_TRUE(confirm_pending_email(services(), "a@x.y , , b@z.w", "Q&A = 100%", "Line 1\nLine 2 & more"));

  EXPECT_THAT(
      shell.opened(),
      ElementsAre(
          "mailto:a%40x.y,b%40z.w?subject=Q%26A%20%3D%20100%25&body=Line%201%0ALine%202%20%26%20more"));
  EXPECT_THAT(statuses(), ElementsAre("Opened in your mail app ok"));
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "event kovi://flowbar/status"));
  EXPECT_EQ(cards.email.peek(), std::nullopt);
  EXPECT_FALSE(cards.open.email);
  EXPECT_EQ(stats().lifetime_emails_sent, 0u);
  EXPECT_THAT(log.text(), IsEmpty());
}

TEST(EmailDraftLink, AnEmptySubjectOrBodyKeepsItsKey) {
  const std::vector<std::string_view> one{"a@x.y"};
  EXPECT_EQ(mailto_draft_link(one, "", ""), "mailto:a%40x.y?subject=&body=");
  EXPECT_EQ(mailto_draft_link_without_body(one, ""), "mailto:a%40x.y?subject=");
}

TEST_F(EmailCardTest, RecipientsTheUserMustCorrectPutTheCardBackWithoutAStatus) {
  for (const std::string_view to_email : {"", " , ,  ", "ana", "a@x.y, bob"}) {
    const PendingEmail shown = show_draft();
    EXPECT_FALSE(confirm_pending_email(services(), to_email, "s", "edited body")) << to_email;
    EXPECT_EQ(cards.email.peek(), shown) << "the card as shown, not as edited: " << to_email;
    EXPECT_TRUE(cards.open.email) << to_email;
    EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "focusable(true)", "focus")) << to_email;
  }
  EXPECT_THAT(shell.opened(), IsEmpty());
  EXPECT_THAT(statuses(), IsEmpty());
}

TEST_F(EmailCardTest, ALinkOverEighteenHundredBytesLeavesItsBodyOnTheClipboard) {
  // "mailto:a%40x.y?subject=&body=" is 29 bytes.
  const std::string fits(1'771, 'b');
  show_draft();
  EXPECT_TRUE(confirm_pending_email(services(), "a@x.y", "", fits));
  ASSERT_EQ(shell.opened().size(), 1u);
  EXPECT_EQ(shell.opened()[0].size(), 1'800u);
  EXPECT_THAT(clipboard.writes(), IsEmpty());
  EXPECT_THAT(log.text(), IsEmpty());

  const std::string too_long = std::string(1'772, 'b');
  show_draft();
  EXPECT_TRUE(confirm_pending_email(services(), "a@x.y", "Hi", too_long));
  EXPECT_EQ(shell.opened().back(), "mailto:a%40x.y?subject=Hi");
  EXPECT_THAT(clipboard.writes(), ElementsAre(too_long)) << "the body as sent, not encoded";
  EXPECT_EQ(log.text(), "[kovi:win] email body exceeded the mailto limit — copied to clipboard instead\n");
  EXPECT_THAT(statuses(), ElementsAre("Opened in your mail app ok"));
  EXPECT_EQ(cards.email.peek(), std::nullopt);
}

TEST_F(EmailCardTest, AFailedDeliveryIsShownLoggedWithoutTheDraftAndPutsTheCardBack) {
  const std::string body = "Meet at Calle Mayor 5";
  const PendingEmail shown = show_draft();
  shell.fail_opens();
  EXPECT_FALSE(confirm_pending_email(services(), "ana@example.com", "Secret plan", body));
  const std::string link =
      "mailto:ana%40example.com?subject=Secret%20plan&body=Meet%20at%20Calle%20Mayor%205";
  EXPECT_THAT(statuses(), ElementsAre("Error: could not open " + link + " failed"));
  EXPECT_EQ(log.text(), "[kovi] email delivery failed: could not open mailto: link (" +
                            std::to_string(link.size()) + " bytes)\n");
  EXPECT_EQ(cards.email.peek(), shown);
  EXPECT_TRUE(cards.open.email);
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(false)", "event kovi://flowbar/status", "focusable(true)", "focus"));

  // A long body the clipboard refuses: nothing is opened.
  bar.clear();
  clipboard.fail_writes(ClipboardError::Refused);
  const std::size_t opens = shell.opened().size();
  EXPECT_FALSE(confirm_pending_email(services(), "ana@example.com", "", std::string(2'000, 'x')));
  EXPECT_EQ(shell.opened().size(), opens);
  const std::string failure =
      "email too long for a draft link, and copying it failed: the clipboard could not be taken over";
  EXPECT_THAT(statuses(), ElementsAre("Error: " + failure + " failed"));
  EXPECT_THAT(log.text(), HasSubstr("[kovi] email delivery failed: " + failure + "\n"));
  EXPECT_THAT(log.text(), Not(HasSubstr("ana"))) << log.text();
  EXPECT_EQ(cards.email.peek(), shown);
}

TEST_F(EmailCardTest, WithNothingPendingConfirmAndDiscardAnswerFalseAndClearTheFlag) {
  cards.open.email = true;
  EXPECT_FALSE(confirm_pending_email(services(), "a@x.y", "", ""));
  EXPECT_FALSE(cards.open.email);
  EXPECT_THAT(shell.opened(), IsEmpty());
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)"));

  show_draft();
  show_draft();  // the second replaces the first and counts again
  EXPECT_EQ(stats().lifetime_emails_drafted, 2u);
  EXPECT_TRUE(discard_pending_email(services()));
  EXPECT_FALSE(discard_pending_email(services()));
  EXPECT_FALSE(cards.open.email);
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "focusable(false)"));
  EXPECT_THAT(statuses(), IsEmpty());
}

TEST_F(EmailCardTest, ACardIsPendingEvenWithoutABarWindow) {
  CardServices without_bar = services();
  without_bar.bar = {};
  execute_blank_email(without_bar, "hello");
  EXPECT_TRUE(cards.email.peek().has_value());
  EXPECT_TRUE(discard_pending_email(without_bar));
}

TEST_F(EmailCardTest, SpanishTextsFollowTheInterfaceLanguage) {
  spanish = true;
  execute_blank_email_to(services(), "nadie");
  execute_blank_email(services(), "");
  EXPECT_EQ(cards.email.peek()->body, "Hola,\n\n");
  EXPECT_EQ(cards.email.peek()->body_cursor, 7u) << "just after the empty line under the greeting";
  EXPECT_TRUE(confirm_pending_email(services(), "a@x.y", "", ""));
  EXPECT_THAT(statuses(),
              ElementsAre("Error: no se encontró ese contacto failed", "Abierto en tu app de correo ok"));
}

}  // namespace
}  // namespace nuvra
