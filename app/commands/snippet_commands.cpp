/*
 * Puts the hub's snippet calls to the snippet store and words the results as JSON text. The
 * commands that change something share one path: a reader takes the arguments by key, finish is
 * asked once after the last field, and the store is touched only when that succeeded.
 */
#include "app/commands/snippet_commands.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/records/snippet_records.h"
#include "core/json/json_fields.h"

namespace nuvra {

std::string get_snippets_command(StoreHandle<SnippetStore>& snippets) {
  // Made as an array before the loop, so an empty snapshot answers [] and not null, which is what
  // a default-constructed value would print.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const SnippetEntry& entry : snapshot_snippets(snippets)) array.push_back(snippet_entry_json(entry));
  return compact_json_answer(array);
}

std::expected<std::string, JsonError> add_snippet_command(StoreHandle<SnippetStore>& snippets,
                                                          const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string trigger = fields.required("trigger", read_string);
  const std::string expansion = fields.required("expansion", read_string);
  // required hands back a value even when its key could not be read, so trigger and expansion may
  // be used only after this check. The true is a mere filler for finish to return.
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  upsert_snippet(snippets, trigger, expansion);
  return null_json_answer();
}

std::expected<std::string, JsonError> remove_snippet_command(StoreHandle<SnippetStore>& snippets,
                                                             const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string trigger = fields.required("trigger", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  (void)remove_snippet(snippets, trigger);  // the page reloads the list either way
  return null_json_answer();
}

std::expected<std::string, JsonError> update_snippet_command(StoreHandle<SnippetStore>& snippets,
                                                             const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string old_trigger = fields.required("oldTrigger", read_string);
  const std::string new_trigger = fields.required("newTrigger", read_string);
  const std::string expansion = fields.required("expansion", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // An unknown oldTrigger is an ordinary false answer, not an error; the error side is kept for
  // arguments that could not be read.
  return bool_json_answer(update_snippet(snippets, old_trigger, new_trigger, expansion));
}

}  // namespace nuvra
