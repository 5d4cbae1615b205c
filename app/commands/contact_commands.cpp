/*
 * Turns contact calls from the page into operations on the contact store and their results into
 * JSON text. The three commands that change contacts share one path: a JsonRecordReader picks the
 * fields by key, finish tells whether the reads succeeded, and only then is the store function
 * called. Listing reads no arguments, so it has no error to return.
 */
#include "app/commands/contact_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "app/commands/json_answers.h"
#include "app/records/contact_records.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {

std::string get_contacts_command(StoreHandle<ContactStore>& contacts) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  // value_or returns a vector by value, which the loop keeps alive after the temporary snapshot is
  // gone. With no snapshot the loop runs zero times and the answer is [].
  for (const ContactEntry& entry : snapshot_contacts(contacts).value_or(std::vector<ContactEntry>())) {
    array.push_back(contact_entry_json(entry));
  }
  return compact_json_answer(array);
}

std::expected<std::string, JsonError> add_contact_command(StoreHandle<ContactStore>& contacts,
                                                          const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string name = fields.required("name", read_string);
  const std::optional<std::string> email = fields.optional("email", read_string);
  const std::optional<std::string> phone = fields.optional("phone", read_string);
  // The reads above hand back plain values even when one failed, so none may be used before this
  // check. The true is only a payload for finish to return on success.
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  add_contact(contacts, name, email, phone);
  return null_json_answer();
}

std::expected<std::string, JsonError> remove_contact_command(StoreHandle<ContactStore>& contacts,
                                                             const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string name = fields.required("name", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  (void)remove_contact(contacts, name);  // the page reloads the list either way
  return null_json_answer();
}

std::expected<std::string, JsonError> update_contact_command(StoreHandle<ContactStore>& contacts,
                                                             const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string old_name = fields.required("oldName", read_string);
  const std::string new_name = fields.required("newName", read_string);
  const std::optional<std::string> email = fields.optional("email", read_string);
  const std::optional<std::string> phone = fields.optional("phone", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // With "Ann" stored, oldName "Ann" and newName "Anna" answer true; with no "Ann" stored they
  // answer false.
  return bool_json_answer(update_contact_entry(contacts, old_name, new_name, email, phone));
}

}  // namespace nuvra
