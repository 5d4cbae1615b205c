/*
 * Keeps stored files sealed behind a header that tells them from plain ones. A load reads the
 * bytes, lets open_raw_file_bytes judge them, then acts on the answer: a refusal records a notice
 * and locks the identity, and plain content is sealed in place where that is allowed. Saves and
 * this in-place sealing both go through save_sealed_file with the same header, so the next load
 * recognises what they wrote.
 */
#include "core/storage/encrypted_raw_file.h"

#include <algorithm>
#include <utility>

#include "core/crypto/envelope.h"
#include "core/storage/sealed_file.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

bool begins_with_header(ByteView bytes) {
  return bytes.size() >= raw_file_header.size() &&
         std::equal(raw_file_header.begin(), raw_file_header.end(), bytes.begin());
}

}  // namespace

// The header is looked at before the key, so a plain file that is allowed to be plain opens even
// when no key is installed.
OpenedRawFile open_raw_file_bytes(Bytes bytes, std::string_view identity, const std::optional<DataKey>& key,
                                  bool expect_encrypted) {
  if (!begins_with_header(bytes)) {
    if (expect_encrypted) {
      return {OpenedRawFile::Refused, {}, "expected encrypted format but its magic is missing (corrupted?)"};
    }
    return {OpenedRawFile::Plain, std::move(bytes), {}};
  }
  if (!key) return {OpenedRawFile::Refused, {}, "no encryption key available"};
  // The header is not part of the envelope: of a 100-byte file, the last 92 bytes are opened. The
  // identity must be the one the content was sealed under.
  auto content = open_envelope(*key, identity, ByteView(bytes).subspan(raw_file_header.size()));
  if (!content) return {OpenedRawFile::Refused, {}, envelope_error_text(content.error())};
  return {OpenedRawFile::Encrypted, std::move(*content), {}};
}

std::expected<void, StoreError> save_raw_file(const std::filesystem::path& path, std::string_view identity,
                                              ByteView content, FileOperations& files, RandomSource& random) {
  return save_sealed_file(path, identity, raw_file_header, content, files, random);
}

LoadedRawFile load_raw_file(const std::filesystem::path& path, std::string_view identity,
                            bool expect_encrypted, FileOperations& files, RandomSource& random) {
  auto bytes = files.read_file(path);
  if (!bytes) {
    // A missing file is an ordinary answer, with no notice. Any other read error records one but
    // leaves the identity unlocked, unlike a refusal below.
    if (is_missing_file_error(bytes.error())) return {RawFileLoadStatus::Missing, {}};
    add_store_notice(identity, "read failed: " + os_error_text(bytes.error()));
    return {RawFileLoadStatus::Failed, {}};
  }

  OpenedRawFile opened =
      open_raw_file_bytes(std::move(*bytes), identity, current_data_key(), expect_encrypted);
  switch (opened.kind) {
    case OpenedRawFile::Refused:
      add_store_notice(identity, opened.notice);
      lock_store(identity);
      return {RawFileLoadStatus::Failed, {}};
    case OpenedRawFile::Encrypted: return {RawFileLoadStatus::Decrypted, std::move(opened.content)};
    case OpenedRawFile::Plain: break;
  }
  // An earlier version's plain file: encrypt it in place, unless its identity is locked. Either way
  // the caller gets the content as it was read.
  if (is_store_locked(identity)) return {RawFileLoadStatus::PlaintextUnchanged, std::move(opened.content)};
  // A failed save changes only the status. The content is lent as a view here and moved out
  // afterwards, so this order must stay.
  const bool migrated =
      save_sealed_file(path, identity, raw_file_header, opened.content, files, random).has_value();
  return {migrated ? RawFileLoadStatus::PlaintextMigrated : RawFileLoadStatus::PlaintextUnchanged,
          std::move(opened.content)};
}

std::expected<bool, std::error_code> is_encrypted_raw_file(const std::filesystem::path& path) {
  return file_begins_with(path, raw_file_header);
}

}  // namespace nuvra
