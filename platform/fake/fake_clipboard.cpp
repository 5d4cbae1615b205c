#include "platform/fake/fake_clipboard.h"

#include <utility>

namespace nuvra::test {

std::expected<std::string, ClipboardError> FakeClipboard::read_text() {
  std::lock_guard lock(mutex_);
  if (read_error_) return std::unexpected(*read_error_);
  if (!text_) return std::unexpected(ClipboardError::NoText);
  return *text_;
}

std::expected<std::vector<std::uint8_t>, ClipboardError> FakeClipboard::read_image_png() {
  std::lock_guard lock(mutex_);
  if (read_error_) return std::unexpected(*read_error_);
  if (!image_) return std::unexpected(ClipboardError::NoImage);
  return *image_;
}

std::expected<std::uint64_t, ClipboardError> FakeClipboard::write_text(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (write_error_) return std::unexpected(*write_error_);
  text_ = std::string(text);
  image_.reset();
  writes_.emplace_back(text);
  return ++changes_;
}

std::uint64_t FakeClipboard::change_count() {
  std::lock_guard lock(mutex_);
  return changes_;
}

void FakeClipboard::user_copies_text(std::string text) {
  std::lock_guard lock(mutex_);
  text_ = std::move(text);
  image_.reset();
  ++changes_;
}

void FakeClipboard::user_copies_image(std::vector<std::uint8_t> png) {
  std::lock_guard lock(mutex_);
  text_.reset();
  image_ = std::move(png);
  ++changes_;
}

std::optional<std::string> FakeClipboard::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

std::vector<std::string> FakeClipboard::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void FakeClipboard::fail_reads(std::optional<ClipboardError> error) {
  std::lock_guard lock(mutex_);
  read_error_ = error;
}

void FakeClipboard::fail_writes(std::optional<ClipboardError> error) {
  std::lock_guard lock(mutex_);
  write_error_ = error;
}

}  // namespace nuvra::test
