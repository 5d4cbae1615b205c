#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace nuvra {

using ThreadBody = std::move_only_function<void()>;

// Starts `body` on a new thread. An exception that escapes `body` is a panic of that thread only:
// the panic hook runs with `name` and the exception's text, and the thread ends; the process goes on.
// A thread that cannot be started ends the process with "failed to spawn thread" and the system's
// reason (fatal): every thread of the program is needed for it to work at all.
//
// The returned thread is joinable (for a thread whose end someone waits for); the detached form is
// for every other thread, never waited for.
std::thread spawn_thread(std::string name, ThreadBody body);
void spawn_detached_thread(std::string name, ThreadBody body);

// The guard that every spawned thread runs its body in; it returns normally whether or not the body
// panicked.
void run_thread_body(std::string_view name, ThreadBody& body);

}  // namespace nuvra
