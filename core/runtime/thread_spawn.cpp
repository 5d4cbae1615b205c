/*
 * Runs each thread's body inside a guard that hands an escaping exception to the panic hook on
 * that same thread. The detached form goes through spawn_thread too, so it has the same guard and
 * start failure.
 */
#include "core/runtime/thread_spawn.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "core/runtime/fatal.h"
#include "core/runtime/panic_hook.h"

namespace nuvra {

void run_thread_body(std::string_view name, ThreadBody& body) {
  std::optional<std::string> message;
  try {
    body();
    return;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
  }
  // Reached only after an exception; the message is still empty if the thrown value was no
  // std::exception.
  run_panic_hook(PanicInfo{std::string(name), std::move(message)});
}

std::thread spawn_thread(std::string name, ThreadBody body) {
  try {
    // The closure owns name and body, so neither depends on the caller's frame.
    return std::thread(
        [name = std::move(name), body = std::move(body)]() mutable { run_thread_body(name, body); });
  } catch (const std::system_error& error) {
    fatal(fmt::format("failed to spawn thread: {}", error.what()));
  }
}

void spawn_detached_thread(std::string name, ThreadBody body) {
  spawn_thread(std::move(name), std::move(body)).detach();
}

}  // namespace nuvra
