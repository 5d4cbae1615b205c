#include "platform/fake/fake_keyboard.h"

#include <utility>

namespace nuvra::test {

std::expected<void, std::string> FakeKeySource::start(Handler handler) {
  std::lock_guard lock(mutex_);
  if (!refusal_.empty()) return std::unexpected(refusal_);
  handler_ = std::move(handler);
  return {};
}

void FakeKeySource::refuse_start(std::string reason) {
  std::lock_guard lock(mutex_);
  refusal_ = std::move(reason);
}

bool FakeKeySource::deliver(const KeyEvent& event) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  if (!handler) return false;
  handler(event);
  return true;
}

bool FakeKeyStatePoller::is_key_down(std::uint32_t virtual_key) {
  std::lock_guard lock(mutex_);
  return down_.contains(virtual_key);
}

void FakeKeyStatePoller::set_key_down(std::uint32_t virtual_key, bool down) {
  std::lock_guard lock(mutex_);
  if (down) {
    down_.insert(virtual_key);
  } else {
    down_.erase(virtual_key);
  }
}

std::optional<char32_t> FakeKeyTranslator::character_for_key(std::uint32_t key_code) {
  std::lock_guard lock(mutex_);
  const auto found = characters_.find(key_code);
  if (found == characters_.end()) return std::nullopt;
  return found->second;
}

void FakeKeyTranslator::set_character(std::uint32_t key_code, char32_t character) {
  std::lock_guard lock(mutex_);
  characters_[key_code] = character;
}

}  // namespace nuvra::test
