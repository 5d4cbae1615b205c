#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/storage/write_failure.h"

namespace nuvra {

// Why a store or a stored file was not saved (or, for NotInitialized, not reached at all). `text` is
// what callers pass on to the hub and what a reset's notice quotes.
struct StoreError {
  enum Kind : std::uint8_t {
    NotInitialized,  // the store's handle was never filled: "{name} store is not initialized"
    Locked,          // "{name} is locked pending storage-key resolution"; no notice, file untouched
    NoKey,           // "no encryption key available"
    SealFailed,      // the seal error's text
    WriteFailed,     // the write error's text
    Unserializable,  // the record has no JSON text; nothing was written
  };

  Kind kind;
  std::string text;
  // For WriteFailed, the class of the file-system error; Other for every other kind.
  WriteFailureClass write_failure = WriteFailureClass::Other;

  static StoreError not_initialized(std::string_view store_name);
  static StoreError locked(std::string_view name);
  static StoreError no_key();
  static StoreError write_failed(const WriteError& error);
  static StoreError unserializable(const JsonError& error);
};

}  // namespace nuvra
