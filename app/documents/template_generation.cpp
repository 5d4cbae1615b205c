/*
 * Turns a stored template and a set of values into a finished document, either written to a file
 * or returned as text. Both ways copy the entry, load and decrypt its file, fill it in memory,
 * deliver the result, and record the values and the count last. A failure at an earlier step
 * therefore returns before last_values or the count change. The store's lock is taken separately
 * for each short step, so the template can change or vanish between them.
 */
#include "app/documents/template_generation.h"

#include <algorithm>
#include <utility>

#include "app/documents/store_entries.h"
#include "app/documents/template_library.h"
#include "core/documents/template_file_name.h"
#include "core/storage/atomic_file_write.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/templates/docx_template_fill.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// The entry's filled bytes.
[[nodiscard]] std::expected<Bytes, FileFailureKind> filled_template(StoreHandle<TemplateStore>& templates,
                                                                    const TemplateEntry& entry,
                                                                    const TemplateValues& values) {
  // An unreadable stored file and a failed fill are reported as different kinds, so the caller can
  // tell a lost template from one that cannot be rewritten.
  const std::optional<Bytes> content = read_template_file(templates, entry);
  if (!content) return std::unexpected(FileFailureKind::StoredTemplateUnavailable);
  // The flag selects plain text filling; a template of another kind is handled as DOCX.
  auto filled = fill_docx_template(*content, entry.kind == TemplateKind::Text, values);
  if (!filled) return std::unexpected(FileFailureKind::TemplateRewriteFailed);
  return std::move(*filled);
}

// Called once the result is complete. The two updates take the lock one after the other: if the
// template was removed meanwhile, its values are skipped but the document still counts.
void remember_generation(StoreHandle<TemplateStore>& templates, const Clock& clock, std::uint64_t id,
                         const TemplateValues& values) {
  update_template_last_values(templates, id, values);
  record_generated_documents(templates, clock, 1);
}

}  // namespace

std::optional<Bytes> read_template_file(StoreHandle<TemplateStore>& templates, const TemplateEntry& entry) {
  const std::optional<std::filesystem::path> path = template_file_path(templates_folder(templates), entry);
  if (!path) return std::nullopt;
  // Not const, so that the content can be moved out at the end instead of copied.
  LoadedRawFile loaded =
      load_raw_file(*path, template_identity(entry.id), entry.storage_format == StorageFormat::EncryptedV1);
  switch (loaded.status) {
    case RawFileLoadStatus::Missing:
    case RawFileLoadStatus::Failed: return std::nullopt;
    case RawFileLoadStatus::Decrypted:
    // Both mean the file on disk is encrypted now. The caller's own entry keeps its old format;
    // the one in the store is changed.
    case RawFileLoadStatus::PlaintextMigrated: mark_entry_encrypted(templates, entry.id); break;
    case RawFileLoadStatus::PlaintextUnchanged: break;
  }
  return std::move(loaded.content);
}

void update_template_last_values(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                                 const TemplateValues& values) {
  auto access = templates.access();
  if (!access) return;
  auto& items = access->record().items;
  // Searched by identifier in the live store, because the caller's copy of the entry may be out of
  // date.
  const auto entry = std::ranges::find(items, id, &TemplateEntry::id);
  if (entry == items.end()) return;
  entry->last_values = values;
  (void)access->save();  // a failure is the store's notice
}

void record_generated_documents(StoreHandle<TemplateStore>& templates, const Clock& clock,
                                std::size_t count) {
  // A failed save is the store's notice; the count stays in memory.
  (void)templates.update(
      [&](TemplateStore& store) { count_generated_documents(store, count, clock.unix_seconds()); });
}

std::expected<void, FileFailureKind> generate_document_from_template(StoreHandle<TemplateStore>& templates,
                                                                     const Clock& clock, std::uint64_t id,
                                                                     const TemplateValues& values,
                                                                     const std::filesystem::path& destination,
                                                                     FileOperations& files) {
  // Copied again after the save dialog: the template may have gone while it was open.
  const std::optional<TemplateEntry> entry = clone_template_entry(templates, id);
  if (!entry) return std::unexpected(FileFailureKind::Unknown);
  auto filled = filled_template(templates, *entry, values);
  if (!filled) return std::unexpected(filled.error());
  // The filled bytes are complete before the destination is touched, so a template that cannot be
  // read or filled leaves the destination as it was.
  if (auto written = write_file_atomic(destination, *filled, files); !written) {
    return std::unexpected(file_failure_of_write(classify_write_error(written.error())));
  }
  remember_generation(templates, clock, id, values);
  return {};
}

std::expected<std::string, FileFailureKind> fill_template_text(StoreHandle<TemplateStore>& templates,
                                                               const Clock& clock, std::uint64_t id,
                                                               const TemplateValues& values) {
  const std::optional<TemplateEntry> entry = clone_template_entry(templates, id);
  // The kind is checked before the file is read, since filled DOCX bytes are a packed file and not
  // text to return.
  if (!entry || entry->kind != TemplateKind::Text) return std::unexpected(FileFailureKind::Unknown);
  auto filled = filled_template(templates, *entry, values);
  if (!filled) return std::unexpected(filled.error());
  std::string text(as_text_view(*filled));
  // Must come before remember_generation, so that a result refused here is neither counted nor
  // remembered.
  if (!is_well_formed_utf8(text)) return std::unexpected(FileFailureKind::Unknown);
  remember_generation(templates, clock, id, values);
  return text;
}

}  // namespace nuvra
