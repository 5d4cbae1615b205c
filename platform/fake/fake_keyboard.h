#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "platform/key_source.h"
#include "platform/key_state_poller.h"
#include "platform/key_translator.h"

namespace nuvra::test {

// A key watch that delivers what the test types, on the test's own thread.
class FakeKeySource final : public KeySource {
 public:
  [[nodiscard]] std::expected<void, std::string> start(Handler handler) override;

  // Makes start fail with this reason (a desktop without the needed input extension).
  void refuse_start(std::string reason);
  // Delivers one event to the handler; false when the source was not started.
  bool deliver(const KeyEvent& event);

 private:
  std::mutex mutex_;
  Handler handler_;
  std::string refusal_;
};

// A keyboard state that the test sets key by key.
class FakeKeyStatePoller final : public KeyStatePoller {
 public:
  bool is_key_down(std::uint32_t virtual_key) override;
  void set_key_down(std::uint32_t virtual_key, bool down);

 private:
  std::mutex mutex_;
  std::set<std::uint32_t> down_;
};

// A keyboard layout given as a table from key code to character; keys not in it type nothing.
class FakeKeyTranslator final : public KeyTranslator {
 public:
  std::optional<char32_t> character_for_key(std::uint32_t key_code) override;
  void set_character(std::uint32_t key_code, char32_t character);

 private:
  std::mutex mutex_;
  std::map<std::uint32_t, char32_t> characters_;
};

}  // namespace nuvra::test
