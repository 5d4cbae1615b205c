/*
 * Adds, finds, renames and removes templates, each an entry in the store plus an encrypted file. A
 * picked file and text typed on a page take different routes to the same NewTemplate, and
 * store_new_template then does the locked part for both. Scanning for variables comes before that,
 * so content that cannot be parsed never reaches the folder or the store. Removal runs the other
 * way: the entry goes first, and the file is deleted once the store is saved without it.
 */
#include "app/documents/template_library.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/documents/store_entries.h"
#include "app/documents/stored_copy.h"
#include "core/documents/name_lookup.h"
#include "core/documents/template_file_name.h"
#include "core/stores/store_arithmetic.h"
#include "core/stores/store_status.h"
#include "core/templates/docx_template_scan.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// What an import knows before it takes the store's lock.
struct NewTemplate {
  std::string name;
  // The whole file name with its extension, kept for the entry; the stored copy is named by
  // identifier instead.
  std::string original_file_name;
  // Without the dot and in the case it was picked with; stored_copy_file_name lowers it.
  std::string extension;
  TemplateKind kind;
  // What the scan of the content found, so the entry lists them without its file being opened
  // again.
  std::vector<std::string> variables;
};

// Creates the folder, then under the store's lock writes the copy under the next identifier and adds
// its entry.
[[nodiscard]] std::expected<TemplateEntry, FileFailureKind> store_new_template(
    StoreHandle<TemplateStore>& templates, const Clock& clock, NewTemplate added, ByteView content,
    FileOperations& files) {
  const std::filesystem::path folder = templates_folder(templates);
  // Done before the lock is taken, so a folder that cannot be created fails without holding up
  // other users of the store.
  if (auto created = create_stored_files_folder(folder, files); !created)
    return std::unexpected(created.error());
  // Held from the choice of the identifier to the save of the store, so two imports never share one.
  auto access = templates.access();
  if (!access) return std::unexpected(FileFailureKind::Unknown);
  TemplateStore& store = access->record();
  // None means no further identifier can be given out; the import then stops before a file is
  // written.
  const std::optional<std::uint64_t> id = next_record_id(store.items);
  if (!id) return std::unexpected(FileFailureKind::Unknown);
  TemplateEntry entry;
  entry.id = *id;
  entry.name = std::move(added.name);
  // Identifier 3 with "DOCX" gives "3.docx", so two templates picked under the same name do not
  // overwrite each other.
  entry.file_name = stored_copy_file_name(*id, added.extension);
  entry.original_file_name = std::move(added.original_file_name);
  entry.kind = added.kind;
  entry.variables = std::move(added.variables);
  entry.added_ts = clock.unix_seconds();
  // Must match what save_stored_copy writes, because later reads pass this format to the loader.
  entry.storage_format = StorageFormat::EncryptedV1;
  // The copy comes before the entry: a failed write returns with the list unchanged, and the same
  // identifier can be given out again.
  if (auto saved = save_stored_copy(folder / entry.file_name, template_identity(*id), content, files);
      !saved) {
    return std::unexpected(saved.error());
  }
  store.items.push_back(entry);
  (void)access->save();  // a failure is the store's notice; the template is kept
  return entry;
}

}  // namespace

std::filesystem::path templates_folder(const StoreHandle<TemplateStore>& templates) {
  return templates.data_folder() / templates_folder_name;
}

std::expected<TemplateEntry, FileFailureKind> import_template_file(StoreHandle<TemplateStore>& templates,
                                                                   const Clock& clock, std::string name,
                                                                   const std::filesystem::path& source,
                                                                   FileOperations& files) {
  // Not const, because it is moved into the new template below.
  std::optional<std::string> extension = picked_file_extension(source);
  const std::optional<TemplateKind> kind = extension ? template_kind_of_extension(*extension) : std::nullopt;
  if (!kind) return std::unexpected(FileFailureKind::UnsupportedFileType);
  std::string original_file_name = source.filename().native();
  // The extension alone was checked so far: a name with bad bytes before ".docx" passes that check
  // and is refused here, before its text could enter the store.
  if (original_file_name.empty() || !is_well_formed_utf8(original_file_name)) {
    return std::unexpected(FileFailureKind::Unknown);
  }
  const auto content = read_picked_source(source, files);
  if (!content) return std::unexpected(content.error());
  // One scan does two jobs: it proves that the content can be parsed as its kind and yields the
  // variable names.
  auto variables = template_from_text(*content, *kind == TemplateKind::Text);
  if (!variables) return std::unexpected(FileFailureKind::TemplateUnparseable);
  return store_new_template(
      templates, clock,
      {std::move(name), std::move(original_file_name), std::move(*extension), *kind, std::move(*variables)},
      *content, files);
}

std::expected<TemplateEntry, FileFailureKind> add_template_from_text(StoreHandle<TemplateStore>& templates,
                                                                     const Clock& clock, std::string name,
                                                                     std::string_view content,
                                                                     FileOperations& files) {
  // The page's text is UTF-8, so the scan cannot fail; a text that is not is refused like a file.
  auto variables = template_from_text(as_byte_view(content), true);
  if (!variables) return std::unexpected(FileFailureKind::TemplateUnparseable);
  // Made in its own statement because `name` is moved away in the list below: "Offer" must give
  // "Offer.txt" while it still holds its text.
  std::string original_file_name = name + ".txt";
  // The text is stored as it was given, with its variables still in place for later fills.
  return store_new_template(
      templates, clock,
      {std::move(name), std::move(original_file_name), "txt", TemplateKind::Text, std::move(*variables)},
      as_byte_view(content), files);
}

std::optional<TemplateEntry> clone_template_entry(StoreHandle<TemplateStore>& templates, std::uint64_t id) {
  return copy_stored_entry(templates, id);
}

std::optional<TemplateEntry> find_template_by_name(StoreHandle<TemplateStore>& templates,
                                                   std::string_view query) {
  auto found =
      templates.read([query](const TemplateStore& store) { return find_template_by_name(store, query); });
  // A store that could not be read and a name without a match both come out as none.
  return found ? *found : std::nullopt;
}

bool rename_template(StoreHandle<TemplateStore>& templates, std::uint64_t id, std::string name) {
  return rename_stored_entry(templates, id, std::move(name));
}

bool remove_template(StoreHandle<TemplateStore>& templates, std::uint64_t id, FileOperations& files) {
  // None covers both an unknown identifier and a failed save. In either case nothing below may
  // run, as the file may still belong to a listed entry.
  const std::optional<TemplateEntry> removed = take_saved_entry(templates, id);
  if (!removed) return false;
  const std::string identity = template_identity(removed->id);
  unlock_store(identity);
  clear_store_notices(identity);
  // The result stays true without a usable path or when the deletion fails, because the entry is
  // already gone from the saved store.
  if (const auto path = template_file_path(templates_folder(templates), *removed)) (void)files.remove(*path);
  return true;
}

}  // namespace nuvra
