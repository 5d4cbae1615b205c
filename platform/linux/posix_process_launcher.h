#pragma once

#include "platform/process_launcher.h"

namespace nuvra {

// Children started with posix_spawn from an argument vector. Our ends of the pipes are
// non-blocking and closed on exec (so no other child keeps a worker's input open); the waits are
// poll() calls. Ending a child sends SIGKILL.
class PosixProcessLauncher final : public ProcessLauncher {
 public:
  [[nodiscard]] std::expected<LaunchedProcess, std::string> launch(const ProcessLaunch& launch) override;
  [[nodiscard]] std::expected<void, std::string> launch_detached(const DetachedLaunch& launch) override;
};

}  // namespace nuvra
