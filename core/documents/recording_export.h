#pragma once

#include <cstdint>
#include <optional>

#include "core/crypto/bytes.h"
#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The audio of a stored recording as a plain WAV file's bytes, read under its file's mutex; none
// without a store, an item, a file name of the program's own or a readable file. A file whose sealing
// is still to come (an unsaved item, or a finalisation that reads it again) is given as it lies. Any
// other file goes through load_raw_file: a sealed one is opened, a plain Legacy one is sealed in
// place on the way (the item is then marked EncryptedV1 and the store saved), a plain one that must
// stay so is given as it is, and a damaged one gives none with its notice.
std::optional<Bytes> export_recording_file(StoreHandle<RecordingStore>& recordings, std::uint64_t id,
                                           FileOperations& files = system_file_operations());

}  // namespace nuvra
