/*
 * Answers the page's dictionary calls by reading their arguments, calling the matching dictionary
 * store function and writing the result as JSON text. The commands that change entries first
 * collect their fields through a JsonRecordReader and reach the store only after finish reports
 * success. Listing goes through dictionary_entry_view, which decides what the page sees of an
 * entry.
 */
#include "app/commands/dictionary_commands.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "app/commands/json_answers.h"
#include "app/records/dictionary_records.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json dictionary_entry_view(const DictionaryEntry& entry) {
  Json json = Json::object();
  json["correct"] = entry.correct;
  json["mishears"] = Json(entry.mishears);
  // The page gets a flag in place of the source itself, so an entry whose source is anything but
  // Auto shows false.
  json["auto"] = entry.source == DictionarySource::Auto;
  return json;
}

}  // namespace

std::string get_dictionary_command(StoreHandle<DictionaryStore>& dictionary) {
  Json array = Json::array();
  for (const DictionaryEntry& entry : snapshot_dictionary(dictionary))
    array.push_back(dictionary_entry_view(entry));
  return compact_json_answer(array);
}

std::expected<std::string, JsonError> add_dictionary_entry_command(StoreHandle<DictionaryStore>& dictionary,
                                                                   const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string correct = fields.required("correct", read_string);
  // The key is required, so a caller with no mishears has to send [] and cannot leave it out.
  const std::vector<std::string> mishears = fields.required("mishears", read_array_of(read_string));
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  upsert_dictionary_entry(dictionary, correct, mishears);
  return null_json_answer();
}

std::expected<std::string, JsonError> remove_dictionary_entry_command(
    StoreHandle<DictionaryStore>& dictionary, const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string correct = fields.required("correct", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  (void)remove_dictionary_entry(dictionary, correct);  // the page reloads the list either way
  return null_json_answer();
}

std::expected<std::string, JsonError> update_dictionary_entry_command(
    StoreHandle<DictionaryStore>& dictionary, const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string old_correct = fields.required("oldCorrect", read_string);
  const std::string new_correct = fields.required("newCorrect", read_string);
  const std::vector<std::string> mishears = fields.required("mishears", read_array_of(read_string));
  // A failed read surfaces only here; until then the three values above may not be what the caller
  // sent, and using them could overwrite a stored entry.
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(update_dictionary_entry(dictionary, old_correct, new_correct, mishears));
}

}  // namespace nuvra
