#include "app/commands/command_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/commands/command_table.h"
#include "core/json/strict_json.h"

namespace nuvra {
namespace {

const UiCommand& command_row(std::string_view name) { return ui_command_table.at(ui_command_index(name)); }

std::optional<std::string> argument_rejection(std::string_view command, std::string_view arguments) {
  return check_command_arguments(command_row(command), parse_strict_json(arguments).value());
}

TEST(CommandArguments, AreTakenByKeyAsTheTableTypesThem) {
  const struct {
    const char* command;
    const char* arguments;
    std::optional<std::string> rejection;
  } cases[] = {
      {"get_stats", "{}",
       "invalid args `tzOffsetMinutes` for command `get_stats`: command get_stats missing required key "
       "tzOffsetMinutes"},
      // Arguments that are no object have no keys.
      {"get_stats", "[300]",
       "invalid args `tzOffsetMinutes` for command `get_stats`: command get_stats missing required key "
       "tzOffsetMinutes"},
      // Keys are compared exactly: no other case, no blanks.
      {"get_stats", R"({"TzOffsetMinutes": 300, "tzOffsetMinutes ": 300})",
       "invalid args `tzOffsetMinutes` for command `get_stats`: command get_stats missing required key "
       "tzOffsetMinutes"},
      {"get_stats", R"({"tzOffsetMinutes": -300})", std::nullopt},
      {"get_stats", R"({"tzOffsetMinutes": -2147483648})", std::nullopt},
      {"get_stats", R"({"tzOffsetMinutes": 2147483648})",
       "invalid args `tzOffsetMinutes` for command `get_stats`: expected a whole number from -2147483648 to "
       "2147483647, found 2147483648"},
      {"get_stats", R"({"tzOffsetMinutes": 1.5})",
       "invalid args `tzOffsetMinutes` for command `get_stats`: expected a whole number from -2147483648 to "
       "2147483647, found 1.5"},
      {"get_monthly_stats", R"({"year": 2024, "month": 4294967296, "tzOffsetMinutes": 0})",
       "invalid args `month` for command `get_monthly_stats`: expected a non-negative whole number up to "
       "4294967295, found 4294967296"},
      // An id is a whole number from 0 up.
      {"remove_task", R"({"id": 18446744073709551615})", std::nullopt},
      {"remove_task", R"({"id": -1})",
       "invalid args `id` for command `remove_task`: expected a non-negative whole number, found -1"},
      {"remove_task", R"({"id": 3.5})",
       "invalid args `id` for command `remove_task`: expected a non-negative whole number, found 3.5"},
      {"remove_task", R"({"id": 3.0})",
       "invalid args `id` for command `remove_task`: expected a non-negative whole number, found 3.0"},
      {"remove_task", R"({"id": "3"})",
       "invalid args `id` for command `remove_task`: expected a non-negative whole number, found \"3\""},
      {"remove_task", R"({"id": null})",
       "invalid args `id` for command `remove_task`: expected a non-negative whole number, found null"},
      // Null is taken exactly as a missing optional argument; a required one is never null.
      {"set_task_due", R"({"id": 1})", std::nullopt},
      {"set_task_due", R"({"id": 1, "dueTs": null})", std::nullopt},
      {"set_task_due", R"({"id": 1, "dueTs": -5})",
       "invalid args `dueTs` for command `set_task_due`: expected a non-negative whole number, found -5"},
      {"confirm_pending_reminder", R"({"text": "Call Ana"})",
       "invalid args `dueTs` for command `confirm_pending_reminder`: command confirm_pending_reminder "
       "missing "
       "required key dueTs"},
      {"confirm_pending_reminder", R"({"text": "Call Ana", "dueTs": null})",
       "invalid args `dueTs` for command `confirm_pending_reminder`: expected a non-negative whole number, "
       "found "
       "null"},
      {"open_hub_at_history", R"({"tag": null, "query": null})", std::nullopt},
      {"open_hub_at_history", R"({"tag": 7})",
       "invalid args `tag` for command `open_hub_at_history`: expected a string, found 7"},
      // An enumeration's value is one of its names exactly, and the error lists them.
      {"cloud_key_status", R"({"provider": "open_ai"})", std::nullopt},
      {"cloud_key_status", R"({"provider": "openai"})",
       "invalid args `provider` for command `cloud_key_status`: expected one of \"anthropic\", \"open_ai\", "
       "\"gemini\", found \"openai\""},
      {"cloud_key_status", R"({"provider": "Gemini"})",
       "invalid args `provider` for command `cloud_key_status`: expected one of \"anthropic\", \"open_ai\", "
       "\"gemini\", found \"Gemini\""},
      {"resolve_cloud_ask", R"({"instruction": "Translate", "choice": 1})",
       "invalid args `choice` for command `resolve_cloud_ask`: expected one of \"selection\", "
       "\"screenshot\", "
       "\"pdf\", \"just_answer\", found 1"},
      {"restart_app", R"({"languageOverride": null})", std::nullopt},
      {"restart_app", R"({"languageOverride": "es"})",
       "invalid args `languageOverride` for command `restart_app`: expected one of \"english\", \"spanish\", "
       "found "
       "\"es\""},
      // The first argument in the table's order that fails is the one named.
      {"update_contact", R"({"newName": 5})",
       "invalid args `oldName` for command `update_contact`: command update_contact missing required key "
       "oldName"},
      {"update_contact", R"({"oldName": "Ana", "newName": 5, "email": 6})",
       "invalid args `newName` for command `update_contact`: expected a string, found 5"},
      // A fault inside a list or an object is named by its place.
      {"add_dictionary_entry", R"({"correct": "Nuvra", "mishears": ["new bra", 3]})",
       "invalid args `mishears` for command `add_dictionary_entry`: mishears[1]: expected a string, found 3"},
      {"fill_template_text", R"({"id": 1, "values": ["Ana"]})",
       "invalid args `values` for command `fill_template_text`: expected an object of strings, found an "
       "array"},
      {"bulk_generate_from_template",
       R"({"id": 1, "rows": [{"name": "Ana"}, {"name": 7}], "filenamePattern": "{name}", "destDir": "/tmp"})",
       "invalid args `rows` for command `bulk_generate_from_template`: rows[1].name: expected a string, "
       "found 7"},
      {"resize_overlay", R"({"width": 1e308, "height": -40})", std::nullopt},
      {"resize_overlay", R"({"width": "44", "height": 44})",
       "invalid args `width` for command `resize_overlay`: expected a finite number, found \"44\""},
      // Keys a command does not take are passed over.
      {"copy_to_clipboard", R"({"text": "x", "html": "<b>x</b>"})", std::nullopt},
      {"open_hub", R"([1, 2])", std::nullopt},
      // The settings record is read by set_settings itself; only its presence is the dispatcher's.
      {"set_settings", R"({"settings": 3})", std::nullopt},
      {"set_settings", "{}",
       "invalid args `settings` for command `set_settings`: command set_settings missing required key "
       "settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.arguments);
    EXPECT_EQ(argument_rejection(c.command, c.arguments), c.rejection);
  }
}

TEST(CommandArguments, ABytesPayloadFailsTheFirstArgumentOnly) {
  const BytesPayload bytes{{0x01, 0x02}};
  EXPECT_EQ(check_command_arguments(command_row("rename_template"), bytes),
            "invalid args `id` for command `rename_template`: command rename_template expected a value for "
            "key id but "
            "the IPC call used a bytes payload");
  EXPECT_EQ(check_command_arguments(command_row("get_tags"), bytes), std::nullopt);
}

TEST(CommandArguments, ABodysOwnArgumentErrorIsWordedAlike) {
  const UiCommand& update = command_row("update_dictionary_entry");
  EXPECT_EQ(
      body_argument_error_text(update, JsonError{JsonErrorKind::MissingField, "newCorrect", {}, "missing"}),
      "invalid args `newCorrect` for command `update_dictionary_entry`: command update_dictionary_entry "
      "missing "
      "required key newCorrect");
  EXPECT_EQ(body_argument_error_text(
                update, JsonError{JsonErrorKind::WrongType, "mishears[0]", {}, "expected a string, found 1"}),
            "invalid args `mishears` for command `update_dictionary_entry`: mishears[0]: expected a string, "
            "found 1");
  EXPECT_EQ(
      body_argument_error_text(update, JsonError{JsonErrorKind::WrongType, "", {}, "expected an object"}),
      "invalid args `oldCorrect` for command `update_dictionary_entry`: top level: expected an object");
}

}  // namespace
}  // namespace nuvra
