#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <thread>

namespace nuvra::test {

// Runs GTK's main loop on the test's thread until `done` holds or `limit` has passed; GTK serves its
// windows, its clipboard and the synthetic keys only while its loop runs.
template <typename Done>
bool pump_until(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace nuvra::test
