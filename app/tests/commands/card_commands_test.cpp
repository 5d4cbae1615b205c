#include "app/commands/card_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/actions/cards/dictionary_card.h"
#include "app/actions/cards/email_card.h"
#include "app/actions/cards/reminder_card.h"
#include "app/actions/cards/snippet_card.h"
#include "app/actions/cards/whatsapp_card.h"
#include "app/tests/actions/cards/card_fixture.h"
#include "app/tests/records/record_handle_test.h"

namespace nuvra {
namespace {

using test::command_arguments;

class CardCommandsTest : public test::CardTest {
 protected:
  // Every kind of card pending at once.
  void show_every_card() {
    show_email_confirm(services(), PendingEmail{"", "", "", "body", 4});
    show_whatsapp_confirm(services(), PendingWhatsapp{"", "", "hi", 2});
    cards.reminder.put(PendingReminder{"call", now_unix_seconds});
    execute_add_to_dictionary(services(), "Nuvra");
    execute_add_to_snippets(services(), "1 Main St");
  }

  bool every_card_pending() const {
    return cards.email.peek() && cards.whatsapp.peek() && cards.reminder.peek() &&
           cards.dictionary_entry.peek() && cards.snippet.peek();
  }
};

TEST_F(CardCommandsTest, BadArgumentsAreRefusedBeforeAnyCardIsTouched) {
  show_every_card();
  using Confirm = std::function<bool(const JsonNode&)>;
  const auto failed = [](const auto& answer) { return !answer.has_value(); };
  const CardServices s = services();
  const struct {
    Confirm confirm;
    const char* arguments;
  } cases[] = {
      {[&](const JsonNode& a) { return failed(confirm_pending_email_command(s, a)); },
       R"({"subject": "", "body": ""})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_email_command(s, a)); },
       R"({"toEmail": ["a@x.y"], "subject": "", "body": ""})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_whatsapp_command(s, a)); },
       R"({"toPhone": 600111222, "body": ""})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_reminder_command(s, a)); },
       R"({"text": "call"})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_reminder_command(s, a)); },
       R"({"text": "call", "dueTs": -5})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_reminder_command(s, a)); },
       R"({"text": "call", "dueTs": 3.5})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_reminder_command(s, a)); },
       R"({"text": null, "dueTs": 5})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_dictionary_entry_command(s, a)); },
       R"({"correct": "Nuvra"})"},
      {[&](const JsonNode& a) { return failed(confirm_pending_snippet_command(s, a)); },
       R"({"trigger": "addr", "expansion": 1})"},
  };
  for (const auto& c : cases) {
    const nlohmann::json arguments = command_arguments(c.arguments);
    EXPECT_TRUE(c.confirm(JsonNode(arguments))) << c.arguments;
    EXPECT_TRUE(every_card_pending()) << c.arguments;
  }
  EXPECT_TRUE(cards.open.email);
  EXPECT_TRUE(cards.open.whatsapp);

  // A valid confirm after a refused one still works.
  const nlohmann::json reminder = command_arguments(R"({"text": "call mom", "dueTs": 1700003600})");
  EXPECT_EQ(confirm_pending_reminder_command(s, JsonNode(reminder)), "true");
}

TEST_F(CardCommandsTest, ConfirmsAnswerBooleansAndTheWhatsappConfirmNullOrItsRejection) {
  show_every_card();
  const CardServices s = services();
  const auto run = [](auto command, const CardServices& services, const char* text) {
    const nlohmann::json arguments = command_arguments(text);
    return command(services, JsonNode(arguments));
  };
  EXPECT_EQ(run(confirm_pending_email_command, s, R"({"toEmail": "a@x.y", "subject": "", "body": "b"})"),
            "true");
  EXPECT_EQ(run(confirm_pending_whatsapp_command, s, R"({"toPhone": "600111222", "body": "hi"})").value(),
            CommandAnswer("null"));
  EXPECT_EQ(run(confirm_pending_whatsapp_command, s, R"({"toPhone": "600111222", "body": "hi"})").value(),
            CommandAnswer(std::unexpect, CommandRejection{"Nothing staged to send"}));
  EXPECT_EQ(run(confirm_pending_reminder_command, s, R"({"text": "  ", "dueTs": 1})"), "false");
  EXPECT_EQ(run(confirm_pending_dictionary_entry_command, s, R"({"mishear": "new ra", "correct": "Nuvra"})"),
            "true");
  EXPECT_EQ(run(confirm_pending_snippet_command, s, R"({"trigger": "addr", "expansion": "1 Main St"})"),
            "true");
  EXPECT_EQ(run(confirm_pending_email_command, s, R"({"toEmail": "a@x.y", "subject": "", "body": "b"})"),
            "false");
}

TEST_F(CardCommandsTest, DiscardsAnswerTrueOnceForEachPendingCard) {
  show_every_card();
  const CardServices s = services();
  for (int round = 0; round < 2; ++round) {
    const std::string expected = round == 0 ? "true" : "false";
    EXPECT_EQ(discard_pending_email_command(s), expected);
    EXPECT_EQ(discard_pending_whatsapp_command(s), expected);
    EXPECT_EQ(discard_pending_reminder_command(s), expected);
    EXPECT_EQ(discard_pending_dictionary_entry_command(s), expected);
    EXPECT_EQ(discard_pending_snippet_command(s), expected);
  }
  EXPECT_FALSE(cards.open.any_open());
}

}  // namespace
}  // namespace nuvra
