#pragma once

#include <cstdint>
#include <optional>

namespace nuvra {

// Which character a key types in the keyboard layout in use, for the commands that are typed into
// other applications. May be called from any thread.
class KeyTranslator {
 public:
  virtual ~KeyTranslator() = default;

  // The character of the key (KeyEvent::key_code) with no modifier applied: letters in lower case,
  // every key its unshifted character. Nothing for a dead key, a modifier or a key that types no
  // character (arrows, function keys). Control characters count (Enter gives U+000D, Tab U+0009).
  virtual std::optional<char32_t> character_for_key(std::uint32_t key_code) = 0;
};

}  // namespace nuvra
