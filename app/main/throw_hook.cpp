// The compiler declares the runtime's throw itself, with the type information as void*: kept apart
// from <cxxabi.h>, which spells it with std::type_info*.
#include <dlfcn.h>

#include "app/main/throw_trace.h"

// The C++ runtime's throw, taken over for the program: it keeps the thrower's stack for the crash
// hook and then throws as the runtime would. Every throw in the process passes here, the standard
// library's own included; taking the addresses costs a few microseconds and no allocation.
extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destroy)(void*)) {
  using Throw = void (*)(void*, void*, void (*)(void*));
  static const auto runtime_throw = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
  nuvra::keep_throw_stack();
  runtime_throw(thrown, type, destroy);
  __builtin_unreachable();
}
