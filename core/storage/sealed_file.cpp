/*
 * Builds the whole sealed content in memory and turns to the disk only as the last step, so a
 * locked identity, an absent key or a failed seal returns before the target file is touched. Each
 * failure after the lock check leaves a notice under the identity as well as returning an error.
 */
#include "core/storage/sealed_file.h"

#include <optional>
#include <utility>

#include "core/crypto/data_key.h"
#include "core/crypto/envelope.h"
#include "core/storage/atomic_file_write.h"
#include "core/stores/store_status.h"

namespace nuvra {

std::expected<void, StoreError> save_sealed_file(const std::filesystem::path& path, std::string_view identity,
                                                 ByteView prefix, ByteView plaintext, FileOperations& files,
                                                 RandomSource& random) {
  if (is_store_locked(identity)) return std::unexpected(StoreError::locked(identity));

  const std::optional<DataKey> key = current_data_key();
  if (!key) {
    add_store_notice(identity, "encryption key unavailable — change not persisted");
    return std::unexpected(StoreError::no_key());
  }

  auto envelope = seal_envelope(*key, identity, plaintext, random);
  if (!envelope) {
    const std::string text = seal_error_text(envelope.error());
    add_store_notice(identity, "encrypt failed: " + text);
    return std::unexpected(StoreError{StoreError::SealFailed, text});
  }

  Bytes content;
  // With no prefix the envelope is moved rather than copied; otherwise one reservation holds both
  // parts.
  if (prefix.empty()) {
    content = std::move(*envelope);
  } else {
    content.reserve(prefix.size() + envelope->size());
    content.assign(prefix.begin(), prefix.end());
    content.insert(content.end(), envelope->begin(), envelope->end());
  }

  if (auto written = write_file_atomic(path, content, files); !written) {
    // Only write-failure notices are dropped here, so repeated failures do not pile up while
    // notices of other kinds stay until a save succeeds.
    clear_write_failure_notices(identity);
    add_store_notice(identity, write_failure_text(classify_write_error(written.error()), written.error()));
    return std::unexpected(StoreError::write_failed(written.error()));
  }
  clear_store_notices(identity);
  return {};
}

}  // namespace nuvra
