#pragma once

#include <cstdint>

namespace nuvra::virtual_key {

// Windows virtual-key codes: the one vocabulary in which the engine names keys, whatever the
// platform underneath. The platform layer maps them to and from its own key codes.
inline constexpr std::uint32_t Backspace = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Enter = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Alt = 0x12;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t KeyC = 0x43;
inline constexpr std::uint32_t KeyV = 0x56;
inline constexpr std::uint32_t KeyZ = 0x5A;
inline constexpr std::uint32_t LeftShift = 0xA0;
inline constexpr std::uint32_t RightShift = 0xA1;
inline constexpr std::uint32_t LeftControl = 0xA2;
inline constexpr std::uint32_t RightControl = 0xA3;
inline constexpr std::uint32_t LeftAlt = 0xA4;
inline constexpr std::uint32_t RightAlt = 0xA5;

}  // namespace nuvra::virtual_key
