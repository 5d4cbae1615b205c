#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/diagnostics/crash_panic_hook.h"

namespace nuvra {

// The return addresses of one stack, innermost first.
struct StackAddresses {
  std::array<std::uintptr_t, 64> frames{};
  std::size_t count = 0;
};

// The stack of this thread's latest throw, taken by the program's hook on the C++ runtime's throw
// before the exception unwinds anything. Empty on a thread that never threw.
const StackAddresses& last_throw_addresses();

// Keeps the stack of the throw being made in last_throw_addresses: called by the throw hook, it skips
// its own frame and the hook's.
void keep_throw_stack();

// This thread's stack now, less `skip` innermost frames beyond the caller's.
StackAddresses current_stack_addresses(std::size_t skip = 0);

// The stack from the caller of `function` outward: the frames up to and including the one inside
// `function` (its entry address) are dropped. The whole stack when no frame is inside it, or the
// program's symbols cannot be read.
StackAddresses callers_of(const StackAddresses& stack, const void* function);

// Readies the reading of the program's debugging information, so that a crash reads it without
// starting from nothing. Called once at start-up; a failure leaves traces without names.
void prepare_stack_symbols();

// The stack in the full backtrace form, with the location of its innermost frame that has one; file
// names are given from the source tree's root.
PanicTrace symbolize_stack(const StackAddresses& stack);

}  // namespace nuvra
