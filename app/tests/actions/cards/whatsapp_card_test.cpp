#include "app/actions/cards/whatsapp_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/actions/cards/whatsapp_links.h"
#include "app/records/contact_records.h"
#include "app/tests/actions/cards/card_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WhatsappCardTest : public test::CardTest {
 protected:
  PendingWhatsapp show_message() {
    const PendingWhatsapp card{"Luis", "+34 600 111 222", "ya voy", 6};
    show_whatsapp_confirm(services(), card);
    bar.clear();
    return card;
  }
};

TEST_F(WhatsappCardTest, TheMessageIsTrimmedAndItsCursorCountsUtf16Units) {
  execute_blank_whatsapp(services(), "  on my way 🚗 \n");
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/whatsapp_confirm", "focus"));
  EXPECT_THAT(payloads_of("kovi://flowbar/whatsapp_confirm"),
              ElementsAre(R"({"to_name":"","to_phone":"","body":"on my way 🚗","body_cursor":12})"));
  EXPECT_TRUE(cards.open.whatsapp);
  EXPECT_EQ(stats().lifetime_whatsapp_drafted, 1u);
  EXPECT_EQ(stats().whatsapp_activity_log, std::vector<std::uint64_t>{now_unix_seconds});
}

TEST_F(WhatsappCardTest, AContactWithoutANumberIsToldApartFromNoContact) {
  add_contact(records.contacts, "Luis", std::nullopt, "+34 600 111 222");
  add_contact(records.contacts, "Ana", "ana@example.com", std::nullopt);
  execute_blank_whatsapp_to(services(), "luis dile que ya voy ");
  EXPECT_EQ(cards.whatsapp.peek(), (PendingWhatsapp{"Luis", "+34 600 111 222", "dile que ya voy", 15}));

  const struct {
    std::string_view text;
    std::string_view status;
  } refusals[] = {
      {"Ana, hello", "That contact doesn't have a WhatsApp number saved failed"},
      {" ana ", "That contact doesn't have a WhatsApp number saved failed"},
      {"Marta hello", "Error: Couldn't find that contact failed"},
  };
  for (const auto& refusal : refusals) {
    bar.clear();
    execute_blank_whatsapp_to(services(), refusal.text);
    EXPECT_THAT(statuses(), ElementsAre(refusal.status)) << refusal.text;
    EXPECT_THAT(payloads_of("kovi://flowbar/whatsapp_confirm"), IsEmpty()) << refusal.text;
  }
  EXPECT_EQ(stats().lifetime_whatsapp_drafted, 1u);
}

TEST_F(WhatsappCardTest, OnlyThePhoneNumbersDigitsReachTheLink) {
  shell.set_whatsapp_handler(true);
  show_message();
  EXPECT_TRUE(confirm_pending_whatsapp(services(), " +34 (600) 111-222 ext. ٣ ", " Hola & adiós "));
  EXPECT_THAT(shell.opened(),
              ElementsAre("whatsapp://send?phone=34600111222&text=%20Hola%20%26%20adi%C3%B3s%20"));
  EXPECT_THAT(statuses(), ElementsAre("Opened in WhatsApp — press Enter to send ok"));
  EXPECT_EQ(cards.whatsapp.peek(), std::nullopt);
  EXPECT_FALSE(cards.open.whatsapp);
  EXPECT_EQ(stats().lifetime_whatsapp_sent, 0u);
}

TEST_F(WhatsappCardTest, WithoutAWhatsappProgramTheWebPageOpensInstead) {
  show_message();
  EXPECT_TRUE(confirm_pending_whatsapp(services(), "600111222", ""));
  EXPECT_THAT(shell.opened(), ElementsAre(std::string(whatsapp_web_site) + "/send?phone=600111222&text="));

  // A program that is there but does not open the link: the web page all the same.
  shell.set_whatsapp_handler(true);
  shell.fail_opens_of("whatsapp:");
  show_message();
  EXPECT_TRUE(confirm_pending_whatsapp(services(), "600111222", "hi"));
  EXPECT_THAT(shell.opened(), ElementsAre(std::string(whatsapp_web_site) + "/send?phone=600111222&text=",
                                          "whatsapp://send?phone=600111222&text=hi",
                                          std::string(whatsapp_web_site) + "/send?phone=600111222&text=hi"));
  EXPECT_THAT(statuses(), ElementsAre("Opened in WhatsApp — press Enter to send ok"));
  EXPECT_THAT(log.text(), IsEmpty());
}

TEST_F(WhatsappCardTest, ANumberToCorrectOrAFailedHandOverPutsTheCardBack) {
  const PendingWhatsapp shown = show_message();
  EXPECT_EQ(confirm_pending_whatsapp(services(), "   ", "edited"),
            std::unexpected("Enter a phone number first"));
  EXPECT_EQ(cards.whatsapp.peek(), shown);
  EXPECT_TRUE(cards.open.whatsapp);
  EXPECT_THAT(statuses(), IsEmpty());
  EXPECT_THAT(log.text(), IsEmpty());

  EXPECT_EQ(confirm_pending_whatsapp(services(), "call Luis", "edited"), std::unexpected("no phone number"));
  EXPECT_EQ(cards.whatsapp.peek(), shown);
  EXPECT_TRUE(cards.open.whatsapp);
  EXPECT_THAT(statuses(), ElementsAre("Error: no phone number failed"));
  EXPECT_EQ(log.text(), "[kovi] whatsapp delivery failed: no phone number\n");
  EXPECT_THAT(shell.opened(), IsEmpty());

  bar.clear();
  shell.fail_opens();
  const std::string web_link = std::string(whatsapp_web_site) + "/send?phone=600111222&text=secret%20plan";
  EXPECT_EQ(confirm_pending_whatsapp(services(), "600 111 222", "secret plan"),
            std::unexpected("could not open " + web_link));
  EXPECT_THAT(statuses(), ElementsAre("Error: could not open " + web_link + " failed"));
  EXPECT_EQ(log.text(),
            "[kovi] whatsapp delivery failed: no phone number\n"
            "[kovi] whatsapp delivery failed: could not open https: link (" +
                std::to_string(web_link.size()) + " bytes)\n");
  EXPECT_EQ(cards.whatsapp.peek(), shown);
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(false)", "event kovi://flowbar/status", "focusable(true)", "focus"));
}

TEST_F(WhatsappCardTest, WithNothingPendingTheConfirmFailsAndTheDiscardAnswersFalse) {
  cards.open.whatsapp = true;
  EXPECT_EQ(confirm_pending_whatsapp(services(), "600111222", "hi"),
            std::unexpected("Nothing staged to send"));
  EXPECT_FALSE(cards.open.whatsapp);
  EXPECT_THAT(statuses(), IsEmpty());
  EXPECT_THAT(shell.opened(), IsEmpty());

  show_message();
  EXPECT_TRUE(discard_pending_whatsapp(services()));
  EXPECT_FALSE(discard_pending_whatsapp(services()));
  EXPECT_FALSE(cards.open.whatsapp);

  spanish = true;
  EXPECT_EQ(confirm_pending_whatsapp(services(), "600111222", "hi"),
            std::unexpected("No hay nada preparado para enviar"));
}

TEST(WhatsappLinks, DigitsAreTheAsciiOnesInOrder) {
  EXPECT_EQ(phone_number_digits("+1 (555) 010-99 x7"), "1555010997");
  EXPECT_EQ(phone_number_digits("٠١٢ letters"), "");
}

}  // namespace
}  // namespace nuvra
