/*
 * Serves the hub's template calls: listing, adding from a file or from text, renaming, removing,
 * and filling a template into text or a saved document. Where files or contents are involved the
 * answer is a file outcome, which tells success, failure and, after a dialog, cancellation apart.
 * Such a failure travels inside the ordinary answer text; the JsonError side is used for
 * unreadable arguments alone.
 */
#include "app/commands/template_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/file_outcome.h"
#include "app/commands/json_answers.h"
#include "app/documents/stored_copy.h"
#include "app/documents/template_generation.h"
#include "app/documents/template_library.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The arguments of a fill: the template and the values of its variables.
struct TemplateFill {
  // Holds 0 only until the read; read_template_fill gives out a fill only when both fields were
  // read.
  std::uint64_t id = 0;
  TemplateValues values;
};

[[nodiscard]] std::expected<TemplateFill, JsonError> read_template_fill(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  TemplateFill fill;
  fill.id = fields.required("id", read_u64);
  // Each variable's value must be a string: {"id":3,"values":{"rent":500}} is an argument error,
  // while "500" in quotes passes.
  fill.values = fields.required("values", read_map_of(read_string));
  // finish takes the filled record and returns either it or the error, so a half-read fill never
  // reaches a caller.
  return fields.finish(std::move(fill));
}

std::string file_outcome_of(const std::expected<TemplateEntry, FileFailureKind>& added) {
  return added ? file_outcome_success(template_entry_json(*added)) : file_outcome_failed(added.error());
}

}  // namespace

std::string get_templates_command(StoreHandle<TemplateStore>& templates) {
  // Created outside the callback, so the answer is still [] if read does not run it, which is why
  // read's result can be dropped.
  Json array = Json::array();
  (void)templates.read([&](const TemplateStore& store) {
    for (const TemplateEntry& entry : store.items) array.push_back(template_entry_json(entry));
  });
  return compact_json_answer(array);
}

std::string add_template_command(StoreHandle<TemplateStore>& templates, const Clock& clock,
                                 FileDialogs& dialogs) {
  const std::optional<std::filesystem::path> picked =
      dialogs.choose_file_to_open(FileDialogFilter{"Templates", {"docx", "txt"}});
  // An empty path means the dialog was closed without a choice; that is answered as cancelled, and
  // nothing is imported.
  if (!picked) return file_outcome_cancelled();
  return file_outcome_of(
      import_template_file(templates, clock, picked_file_display_name(*picked, "Template"), *picked));
}

std::expected<std::string, JsonError> add_template_from_text_command(StoreHandle<TemplateStore>& templates,
                                                                     const Clock& clock,
                                                                     const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  // Not const, unlike content, because it is moved into the library call below.
  std::string name = fields.required("name", read_string);
  const std::string content = fields.required("content", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return file_outcome_of(add_template_from_text(templates, clock, std::move(name), content));
}

std::expected<std::string, JsonError> rename_template_command(StoreHandle<TemplateStore>& templates,
                                                              const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  std::string name = fields.required("name", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(rename_template(templates, id, std::move(name)));
}

std::expected<std::string, JsonError> remove_template_command(StoreHandle<TemplateStore>& templates,
                                                              const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(remove_template(templates, id));
}

std::expected<std::string, JsonError> fill_template_text_command(StoreHandle<TemplateStore>& templates,
                                                                 const Clock& clock,
                                                                 const JsonNode& arguments) {
  const auto fill = read_template_fill(arguments);
  if (!fill) return std::unexpected(fill.error());
  const auto text = fill_template_text(templates, clock, fill->id, fill->values);
  return text ? file_outcome_success(*text) : file_outcome_failed(text.error());
}

std::expected<std::string, JsonError> generate_from_template_command(StoreHandle<TemplateStore>& templates,
                                                                     const Clock& clock, FileDialogs& dialogs,
                                                                     const JsonNode& arguments) {
  const auto fill = read_template_fill(arguments);
  if (!fill) return std::unexpected(fill.error());
  // The entry is needed before the dialog opens, for the proposed file name. It is a copy, so the
  // store need not be held while the user chooses.
  const std::optional<TemplateEntry> entry = clone_template_entry(templates, fill->id);
  // An id of no template ends here as a failed outcome, before a dialog is shown.
  if (!entry) return file_outcome_failed(FileFailureKind::Unknown);
  // A Docx template named "Lease" proposes "Lease.docx"; one of another kind proposes "Lease.txt".
  const std::string proposed = entry->name + (entry->kind == TemplateKind::Docx ? ".docx" : ".txt");
  const std::optional<std::filesystem::path> chosen = dialogs.choose_file_to_save(proposed);
  if (!chosen) return file_outcome_cancelled();
  // Gets the id and not the copied entry, so the template is looked up again after the dialog,
  // however long that stayed open.
  const auto generated = generate_document_from_template(templates, clock, fill->id, fill->values, *chosen);
  // Success carries JSON null, since the result is the file at the chosen path and there is no
  // value to return.
  return generated ? file_outcome_success(nullptr) : file_outcome_failed(generated.error());
}

}  // namespace nuvra
