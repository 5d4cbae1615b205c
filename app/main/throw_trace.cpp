#include "app/main/throw_trace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <fmt/format.h>
#include <unwind.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nuvra {
namespace {

thread_local StackAddresses last_throw;

struct Collecting {
  StackAddresses* stack;
  std::size_t skip;
};

_Unwind_Reason_Code collect_frame(_Unwind_Context* context, void* data) {
  auto* collecting = static_cast<Collecting*>(data);
  if (collecting->skip > 0) {
    --collecting->skip;
    return _URC_NO_REASON;
  }
  StackAddresses& stack = *collecting->stack;
  if (stack.count == stack.frames.size()) return _URC_END_OF_STACK;
  stack.frames[stack.count++] = _Unwind_GetIP(context);
  return _URC_NO_REASON;
}

// `skip` counts the frames beyond this function's own.
[[gnu::noinline]] void collect_stack(StackAddresses& stack, std::size_t skip) {
  stack.count = 0;
  Collecting collecting{&stack, skip + 1};
  _Unwind_Backtrace(collect_frame, &collecting);
}

backtrace_state* symbols = nullptr;

void ignore_error(void*, const char*, int) {}

std::string demangled(const char* name) {
  if (name == nullptr) return "<unknown>";
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || readable == nullptr) return name;
  std::string text = readable;
  std::free(readable);
  return text;
}

std::string from_source_root(const char* file) {
  std::string_view path(file);
  constexpr std::string_view root = NUVRA_SOURCE_ROOT "/";
  if (path.starts_with(root)) path.remove_prefix(root.size());
  return std::string(path);
}

// The functions at one address, innermost (inlined) first, the function that holds the code last.
struct SourceFunction {
  std::string name;
  std::optional<std::string> location;
};

int on_source_line(void* data, std::uintptr_t, const char* file, int line, const char* function) {
  if (function == nullptr && file == nullptr) return 0;
  auto* functions = static_cast<std::vector<SourceFunction>*>(data);
  functions->push_back(
      {demangled(function),
       file != nullptr ? std::optional(fmt::format("{}:{}", from_source_root(file), line)) : std::nullopt});
  return 0;
}

void on_symbol(void* data, std::uintptr_t, const char* name, std::uintptr_t, std::uintptr_t) {
  if (name == nullptr) return;
  std::string symbol = demangled(name);
  // A part that the compiler split off ("[clone .cold]") is still its function.
  if (const std::size_t clone = symbol.find(" [clone "); clone != std::string::npos) symbol.resize(clone);
  *static_cast<std::optional<std::string>*>(data) = std::move(symbol);
}

}  // namespace

const StackAddresses& last_throw_addresses() { return last_throw; }

[[gnu::noinline]] void keep_throw_stack() {
  collect_stack(last_throw, 2);
  // No tail call: this frame must stay on the stack for the count of frames to skip.
  asm volatile("" ::: "memory");
}

[[gnu::noinline]] StackAddresses current_stack_addresses(std::size_t skip) {
  StackAddresses stack;
  collect_stack(stack, skip + 1);
  asm volatile("" ::: "memory");
  return stack;
}

void prepare_stack_symbols() {
  if (symbols == nullptr) symbols = backtrace_create_state(nullptr, 1, ignore_error, nullptr);
}

StackAddresses callers_of(const StackAddresses& stack, const void* function) {
  if (symbols == nullptr) return stack;
  const auto entry = reinterpret_cast<std::uintptr_t>(function);
  for (std::size_t i = 0; i < stack.count; ++i) {
    std::uintptr_t start = 0;
    backtrace_syminfo(
        symbols, stack.frames[i] - 1,
        [](void* data, std::uintptr_t, const char*, std::uintptr_t value, std::uintptr_t) {
          *static_cast<std::uintptr_t*>(data) = value;
        },
        ignore_error, &start);
    if (start != entry) continue;
    StackAddresses callers;
    for (std::size_t j = i + 1; j < stack.count; ++j) callers.frames[callers.count++] = stack.frames[j];
    return callers;
  }
  return stack;
}

PanicTrace symbolize_stack(const StackAddresses& stack) {
  PanicTrace trace;
  if (symbols == nullptr) return trace;
  std::size_t number = 0;
  for (std::size_t i = 0; i < stack.count; ++i) {
    // Every address is a return address, the throw's own frame's too: the call's line is one byte
    // before it. After a call that never returns (the throw) it may even lie in the next function.
    const std::uintptr_t address = stack.frames[i] - 1;
    std::vector<SourceFunction> functions;
    backtrace_pcinfo(symbols, address, on_source_line, ignore_error, &functions);
    // The debugging information names a function of an anonymous namespace, a lambda or a local
    // class by its bare name ("helper", "operator()"); its symbol has the whole name, the program's
    // namespace included, which the report's filter of own frames looks for.
    std::optional<std::string> symbol;
    if (functions.empty() || functions.back().name.find("::") == std::string::npos) {
      backtrace_syminfo(symbols, address, on_symbol, ignore_error, &symbol);
    }
    if (functions.empty()) {
      trace.backtrace += fmt::format("{:4}: {}\n", number++, symbol ? *symbol : std::string("<unknown>"));
      continue;
    }
    if (symbol) functions.back().name = std::move(*symbol);
    for (const SourceFunction& function : functions) {
      trace.backtrace += fmt::format("{:4}: {}\n", number++, function.name);
      if (!function.location) continue;
      trace.backtrace += fmt::format("      at {}\n", *function.location);
      if (!trace.location) trace.location = function.location;
    }
  }
  return trace;
}

}  // namespace nuvra
