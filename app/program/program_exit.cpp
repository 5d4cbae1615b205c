#include "app/program/program_exit.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

constexpr std::uint64_t keep_poll_ms = 20;

}  // namespace

bool keep_running_recording(const RecordingKeepServices& services) {
  if (!services.recordings.current_recording_state().active) return true;
  // Shared with the stop's thread, which may outlive this call when the wait gives up.
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  services.start_thread("recording stop at exit", [&recordings = services.recordings, stopped] {
    (void)recordings.finish_recording_before_exit();
    stopped->store(true);
  });
  const std::uint64_t start_ms = services.clock.monotonic_ms();
  for (;;) {
    if (stopped->load()) return true;
    const std::uint64_t now_ms = services.clock.monotonic_ms();
    const std::uint64_t waited_ms = now_ms > start_ms ? now_ms - start_ms : 0;
    if (waited_ms >= services.limit_ms) break;
    services.clock.sleep_ms(std::min(keep_poll_ms, services.limit_ms - waited_ms));
  }
  write_log_line(services.log, fmt::format("[kovi] the running recording was not kept within {} s of the "
                                           "exit; the next start completes it",
                                           services.limit_ms / 1'000));
  return false;
}

}  // namespace nuvra
