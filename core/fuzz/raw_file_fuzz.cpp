// Arbitrary bytes as a stored binary file, with and without a key and with either expectation: the
// opener must decide cleanly, hand plain content back unchanged, and never hand back content of an
// envelope that did not open. The same bytes sealed as a file's content must open back unchanged.
#include <algorithm>
#include <cstdlib>

#include "core/crypto/envelope.h"
#include "core/storage/encrypted_raw_file.h"

namespace {

const nuvra::DataKey& fuzz_key() {
  static const nuvra::DataKey key(nuvra::DataKey::Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6,
                                                        7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2});
  return key;
}

bool starts_with_header(nuvra::ByteView bytes) {
  return bytes.size() >= nuvra::raw_file_header.size() &&
         std::equal(nuvra::raw_file_header.begin(), nuvra::raw_file_header.end(), bytes.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nuvra::ByteView input(data, size);
  for (const bool with_key : {false, true}) {
    for (const bool expect_encrypted : {false, true}) {
      const std::optional<nuvra::DataKey> key = with_key ? std::optional(fuzz_key()) : std::nullopt;
      const nuvra::OpenedRawFile opened = nuvra::open_raw_file_bytes(nuvra::Bytes(input.begin(), input.end()),
                                                                     "document/7", key, expect_encrypted);
      switch (opened.kind) {
        case nuvra::OpenedRawFile::Plain:
          if (starts_with_header(input) || expect_encrypted || !std::ranges::equal(opened.content, input)) {
            std::abort();
          }
          break;
        case nuvra::OpenedRawFile::Encrypted:
          if (!with_key ||
              opened.content.size() + nuvra::raw_file_header.size() + nuvra::envelope_overhead != size) {
            std::abort();
          }
          break;
        case nuvra::OpenedRawFile::Refused:
          if (!opened.content.empty() || opened.notice.empty()) std::abort();
          break;
      }
    }
  }

  // The same bytes as content, stored the way save_raw_file stores them: they open back unchanged under
  // their own identity only.
  const auto envelope = nuvra::seal_envelope(fuzz_key(), "document/7", input);
  if (!envelope) std::abort();
  nuvra::Bytes stored(nuvra::raw_file_header.begin(), nuvra::raw_file_header.end());
  stored.insert(stored.end(), envelope->begin(), envelope->end());
  const auto own = nuvra::open_raw_file_bytes(stored, "document/7", fuzz_key(), true);
  if (own.kind != nuvra::OpenedRawFile::Encrypted || !std::ranges::equal(own.content, input)) std::abort();
  const auto other = nuvra::open_raw_file_bytes(stored, "document/8", fuzz_key(), true);
  if (other.kind != nuvra::OpenedRawFile::Refused) std::abort();
  return 0;
}
