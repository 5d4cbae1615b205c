/*
 * Checks the translation between the engine's virtual key numbers and X11 keysyms in both
 * directions. Ordinary keys survive the round trip, but the two functions are not full inverses:
 * several keysyms share one virtual key, and a generic modifier is sent as its left key. Zero
 * stands for no counterpart in either direction. The tests are tables or single lookups that share
 * no state, so their order does not matter.
 */
#include "platform/linux/x11_key_names.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace nuvra::x11 {
namespace {

// Every row is checked in both directions, so only one-to-one pairs belong here. Letters pair with
// the lower-case keysym. The function keys are tested at both ends of their range: 0x70 is F1, and
// 23 further on 0x87 is F24.
TEST(X11KeyNames, KeysOfTheEngineMapBothWays) {
  struct Case {
    std::uint32_t virtual_key;
    std::uint32_t keysym;
  };
  const Case cases[] = {
      {virtual_key::Backspace, XK_BackSpace},
      {virtual_key::Enter, XK_Return},
      {virtual_key::Escape, XK_Escape},
      {virtual_key::KeyC, XK_c},
      {virtual_key::KeyV, XK_v},
      {virtual_key::KeyZ, XK_z},
      {virtual_key::LeftShift, XK_Shift_L},
      {virtual_key::RightShift, XK_Shift_R},
      {virtual_key::LeftControl, XK_Control_L},
      {virtual_key::RightControl, XK_Control_R},
      {virtual_key::LeftAlt, XK_Alt_L},
      {0x30, XK_0},
      {0x39, XK_9},
      {0x70, XK_F1},
      {0x87, XK_F24},
      {virtual_key::Space, XK_space},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.virtual_key);
    EXPECT_EQ(keysym_for_virtual_key(test_case.virtual_key), test_case.keysym);
    EXPECT_EQ(virtual_key_for_keysym(test_case.keysym), test_case.virtual_key);
  }
}

// A round trip turns a generic modifier into a sided one: Control is sent as XK_Control_L, which
// is named LeftControl.
TEST(X11KeyNames, TheGenericModifiersAreSentAsTheLeftKeyButNoKeyIsNamedGeneric) {
  EXPECT_EQ(keysym_for_virtual_key(virtual_key::Control), static_cast<std::uint32_t>(XK_Control_L));
  EXPECT_EQ(keysym_for_virtual_key(virtual_key::Shift), static_cast<std::uint32_t>(XK_Shift_L));
  EXPECT_EQ(virtual_key_for_keysym(XK_Control_L), virtual_key::LeftControl);
  EXPECT_EQ(virtual_key_for_keysym(XK_Shift_L), virtual_key::LeftShift);
  EXPECT_EQ(virtual_key_for_keysym(XK_Alt_L), virtual_key::LeftAlt);
}

// These hold in one direction only: XK_V is named KeyV, yet KeyV is sent as XK_v.
TEST(X11KeyNames, CapitalLettersAndAltGrAreNamedLikeTheirKeys) {
  EXPECT_EQ(virtual_key_for_keysym(XK_V), virtual_key::KeyV);
  EXPECT_EQ(virtual_key_for_keysym(XK_ISO_Level3_Shift), virtual_key::RightAlt);
  EXPECT_EQ(virtual_key_for_keysym(XK_KP_Enter), virtual_key::Enter);
}

// With Num Lock off the keypad's keys move the caret or delete. They carry the names of the arrows,
// Home, End, the page keys, Insert and Delete, so that the typed commands see the caret move.
TEST(X11KeyNames, TheKeypadsCaretKeysAreNamedLikeTheirMainKeysWhileTheMainKeysAreStillSent) {
  struct Case {
    std::uint32_t keysym;
    std::uint32_t virtual_key;
    std::uint32_t sent_as;
  };
  const Case cases[] = {
      {XK_KP_Home, 0x24, XK_Home},     {XK_KP_Left, 0x25, XK_Left},     {XK_KP_Up, 0x26, XK_Up},
      {XK_KP_Right, 0x27, XK_Right},   {XK_KP_Down, 0x28, XK_Down},     {XK_KP_Prior, 0x21, XK_Prior},
      {XK_KP_Next, 0x22, XK_Next},     {XK_KP_End, 0x23, XK_End},       {XK_KP_Begin, 0x0C, XK_Clear},
      {XK_KP_Insert, 0x2D, XK_Insert}, {XK_KP_Delete, 0x2E, XK_Delete},
  };
  // The round trip leaves the keypad: XK_KP_Home is named 0x24, and 0x24 is sent as XK_Home. That
  // is why each row has a third column instead of expecting its own keysym back.
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.keysym);
    EXPECT_EQ(virtual_key_for_keysym(test_case.keysym), test_case.virtual_key);
    EXPECT_EQ(keysym_for_virtual_key(test_case.virtual_key), test_case.sent_as);
  }
}

// Zero in also gives zero out, so an unknown key passed through both functions never turns into a
// real one.
TEST(X11KeyNames, KeysWithoutACounterpartGiveZero) {
  EXPECT_EQ(virtual_key_for_keysym(XK_Cyrillic_a), 0u);
  EXPECT_EQ(virtual_key_for_keysym(XK_dead_acute), 0u);
  EXPECT_EQ(virtual_key_for_keysym(0), 0u);
  EXPECT_EQ(keysym_for_virtual_key(0), 0u);
  EXPECT_EQ(keysym_for_virtual_key(0xFF), 0u);
}

}  // namespace
}  // namespace nuvra::x11
