#include "core/records/contact_store.h"

#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

[[nodiscard]] std::expected<ContactEntry, JsonError> read_contact_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  ContactEntry entry;
  entry.name = fields.required("name", read_string);
  entry.email = fields.optional("email", read_string);
  entry.phone = fields.optional("phone", read_string);
  return fields.finish(std::move(entry));
}

[[nodiscard]] std::expected<ContactStore, JsonError> read_contact_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  ContactStore store;
  store.entries = fields.required("entries", read_array_of(read_contact_entry));
  return fields.finish(std::move(store));
}

}  // namespace

ContactStore default_contact_store() { return {}; }

std::expected<std::string, JsonError> serialize_contact_store(const ContactStore& store) {
  Json entries = Json::array();
  for (const ContactEntry& entry : store.entries) {
    Json json = Json::object();
    json["name"] = entry.name;
    json["email"] = json_or_null(entry.email);
    json["phone"] = json_or_null(entry.phone);
    entries.push_back(std::move(json));
  }
  Json json = Json::object();
  json["entries"] = std::move(entries);
  return write_json_pretty(json);
}

std::expected<ContactStore, JsonError> deserialize_contact_store(std::string_view text) {
  return read_json_text(text, read_contact_store);
}

ContactStore open_contacts_store(const std::filesystem::path& path) {
  return open_json_store(contacts_store, path);
}

std::expected<void, StoreError> save_contacts_store(const ContactStore& store,
                                                    const std::filesystem::path& path) {
  return save_json_store(contacts_store, store, path);
}

bool erase_contact_entry(ContactStore& store, std::string_view name) {
  return std::erase_if(store.entries, [&](const ContactEntry& entry) {
           return equals_ignoring_ascii_case(entry.name, name);
         }) > 0;
}

}  // namespace nuvra
