#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/process_launcher.h"

namespace nuvra::test {

// Starts scripted children instead of programs. Each complete line a child receives on its input
// goes to the script, which says what the child does with it. A child with nothing to say "waits"
// by sleeping on the clock for the time the reader allows, so a FakeClock in its advancing mode runs
// a time-out to its end at once.
class FakeProcessLauncher final : public ProcessLauncher {
 public:
  struct Reply {
    std::string output;  // written to the child's standard output as it is
  };
  struct ReplyAndExit {
    std::string output;  // written, then the child closes its output and ends with status 0
  };
  struct DelayedReply {
    std::uint64_t after_ms = 0;  // readable once this much clock time has passed since the line came
    std::string output;
  };
  struct Stall {};  // the child never answers this line
  struct Exit {
    int exit_code = 0;  // the child closes its output and ends with this status
  };
  using Action = std::variant<Reply, ReplyAndExit, DelayedReply, Stall, Exit>;
  using Script = std::function<Action(std::string_view line)>;

  FakeProcessLauncher(Clock& clock, Script script);

  [[nodiscard]] std::expected<LaunchedProcess, std::string> launch(const ProcessLaunch& launch) override;
  // Starts nothing: records the launch, or fails with the text fail_launches set.
  [[nodiscard]] std::expected<void, std::string> launch_detached(const DetachedLaunch& launch) override;

  void set_script(Script script);
  // While set, every launch fails with this text.
  void fail_launches(std::optional<std::string> error);
  // While set, launches report that the error log could not be opened.
  void fail_error_log(std::optional<std::string> error);

  std::vector<ProcessLaunch> launches() const;
  std::vector<DetachedLaunch> detached_launches() const;
  // Every input line of every child, in the order received (without the line feeds).
  std::vector<std::string> received_lines() const;
  // Children that were ended through terminate() or by being released.
  std::size_t terminated_children() const;
  // Children that neither exited nor were ended.
  std::size_t running_children() const;
  // Child `index` (in launch order) dies from `signal` as a crash would: its output closes.
  void kill_child(std::size_t index, int signal);

  struct ChildState;

 private:
  Clock& clock_;
  mutable std::mutex mutex_;
  Script script_;
  std::optional<std::string> launch_failure_;
  std::optional<std::string> error_log_failure_;
  std::vector<ProcessLaunch> launches_;
  std::vector<DetachedLaunch> detached_launches_;
  std::vector<std::string> received_lines_;
  std::vector<std::shared_ptr<ChildState>> children_;

  friend class FakeChildProcess;
};

}  // namespace nuvra::test
