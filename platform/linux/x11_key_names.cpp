#include "platform/linux/x11_key_names.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace nuvra::x11 {
namespace {

struct KeyName {
  std::uint32_t virtual_key;
  std::uint32_t keysym;
};

// The keys that have no letter or digit; the first row of a virtual key is the symbol it is sent as.
// The keypad's keys with Num Lock off (the last rows) are named as Windows names them, after the
// arrows, Home, End, the page keys, Insert and Delete: they move the caret or delete.
constexpr std::array key_names{
    KeyName{0x08, XK_BackSpace},    KeyName{0x09, XK_Tab},         KeyName{0x09, XK_ISO_Left_Tab},
    KeyName{0x0C, XK_Clear},        KeyName{0x0D, XK_Return},      KeyName{0x0D, XK_KP_Enter},
    KeyName{0x11, XK_Control_L},    KeyName{0x10, XK_Shift_L},     KeyName{0x12, XK_Alt_L},
    KeyName{0x13, XK_Pause},        KeyName{0x14, XK_Caps_Lock},   KeyName{0x1B, XK_Escape},
    KeyName{0x20, XK_space},        KeyName{0x21, XK_Prior},       KeyName{0x22, XK_Next},
    KeyName{0x23, XK_End},          KeyName{0x24, XK_Home},        KeyName{0x25, XK_Left},
    KeyName{0x26, XK_Up},           KeyName{0x27, XK_Right},       KeyName{0x28, XK_Down},
    KeyName{0x2C, XK_Print},        KeyName{0x2D, XK_Insert},      KeyName{0x2E, XK_Delete},
    KeyName{0x5B, XK_Super_L},      KeyName{0x5C, XK_Super_R},     KeyName{0x5D, XK_Menu},
    KeyName{0x60, XK_KP_0},         KeyName{0x61, XK_KP_1},        KeyName{0x62, XK_KP_2},
    KeyName{0x63, XK_KP_3},         KeyName{0x64, XK_KP_4},        KeyName{0x65, XK_KP_5},
    KeyName{0x66, XK_KP_6},         KeyName{0x67, XK_KP_7},        KeyName{0x68, XK_KP_8},
    KeyName{0x69, XK_KP_9},         KeyName{0x6A, XK_KP_Multiply}, KeyName{0x6B, XK_KP_Add},
    KeyName{0x6D, XK_KP_Subtract},  KeyName{0x6E, XK_KP_Decimal},  KeyName{0x6F, XK_KP_Divide},
    KeyName{0x90, XK_Num_Lock},     KeyName{0x91, XK_Scroll_Lock}, KeyName{0xA0, XK_Shift_L},
    KeyName{0xA1, XK_Shift_R},      KeyName{0xA2, XK_Control_L},   KeyName{0xA3, XK_Control_R},
    KeyName{0xA4, XK_Alt_L},        KeyName{0xA5, XK_Alt_R},       KeyName{0xA5, XK_ISO_Level3_Shift},
    KeyName{0xBA, XK_semicolon},    KeyName{0xBB, XK_equal},       KeyName{0xBC, XK_comma},
    KeyName{0xBD, XK_minus},        KeyName{0xBE, XK_period},      KeyName{0xBF, XK_slash},
    KeyName{0xC0, XK_grave},        KeyName{0xDB, XK_bracketleft}, KeyName{0xDC, XK_backslash},
    KeyName{0xDD, XK_bracketright}, KeyName{0xDE, XK_apostrophe},  KeyName{0xE2, XK_less},
    KeyName{0x24, XK_KP_Home},      KeyName{0x25, XK_KP_Left},     KeyName{0x26, XK_KP_Up},
    KeyName{0x27, XK_KP_Right},     KeyName{0x28, XK_KP_Down},     KeyName{0x21, XK_KP_Prior},
    KeyName{0x22, XK_KP_Next},      KeyName{0x23, XK_KP_End},      KeyName{0x0C, XK_KP_Begin},
    KeyName{0x2D, XK_KP_Insert},    KeyName{0x2E, XK_KP_Delete},
};

constexpr std::uint32_t first_function_key = 0x70;  // F1 .. F24

}  // namespace

std::uint32_t virtual_key_for_keysym(std::uint32_t keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return keysym - XK_a + 0x41;
  if (keysym >= XK_A && keysym <= XK_Z) return keysym;
  if (keysym >= XK_0 && keysym <= XK_9) return keysym;
  if (keysym >= XK_F1 && keysym <= XK_F24) return keysym - XK_F1 + first_function_key;
  // The generic Shift, Ctrl and Alt rows exist for sending only: a key on the keyboard is a left or
  // a right one.
  for (const auto& name : key_names) {
    if (name.keysym == keysym && name.virtual_key != 0x10 && name.virtual_key != 0x11 &&
        name.virtual_key != 0x12) {
      return name.virtual_key;
    }
  }
  return 0;
}

std::uint32_t keysym_for_virtual_key(std::uint32_t virtual_key) {
  if (virtual_key >= 0x41 && virtual_key <= 0x5A) return virtual_key - 0x41 + XK_a;
  if (virtual_key >= 0x30 && virtual_key <= 0x39) return virtual_key;
  if (virtual_key >= first_function_key && virtual_key < first_function_key + 24) {
    return virtual_key - first_function_key + XK_F1;
  }
  for (const auto& name : key_names) {
    if (name.virtual_key == virtual_key) return name.keysym;
  }
  return 0;
}

}  // namespace nuvra::x11
