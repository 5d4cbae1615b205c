#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace nuvra::test {

// An in-memory clipboard. It holds a text, or an image (PNG bytes), or nothing;
// every write, by the code under test or by a scripted "user", counts one change. Reads and writes
// can be made to fail. Thread-safe.
class FakeClipboard final : public Clipboard {
 public:
  [[nodiscard]] std::expected<std::string, ClipboardError> read_text() override;
  [[nodiscard]] std::expected<std::uint64_t, ClipboardError> write_text(std::string_view text) override;
  [[nodiscard]] std::expected<std::vector<std::uint8_t>, ClipboardError> read_image_png() override;
  std::uint64_t change_count() override;

  // What another program does: put a text, or an image, on the clipboard (one change each).
  void user_copies_text(std::string text);
  void user_copies_image(std::vector<std::uint8_t> png = {});

  // The text on the clipboard now, nothing when it holds no text.
  std::optional<std::string> text() const;
  // Every text written through write_text, in order.
  std::vector<std::string> writes() const;

  void fail_reads(std::optional<ClipboardError> error);
  void fail_writes(std::optional<ClipboardError> error);

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> text_;
  std::optional<std::vector<std::uint8_t>> image_;
  std::uint64_t changes_ = 0;
  std::vector<std::string> writes_;
  std::optional<ClipboardError> read_error_;
  std::optional<ClipboardError> write_error_;
};

}  // namespace nuvra::test
