#include "platform/fake/fake_process_launcher.h"

#include <algorithm>
#include <csignal>
#include <cstring>

namespace nuvra::test {

struct FakeProcessLauncher::ChildState {
  std::string pending_input;        // bytes after the last complete line
  std::string output;               // written by the script, not read yet
  std::uint64_t output_due_ms = 0;  // clock time from which `output` may be read
  std::optional<ProcessExit> exit;
  bool terminated = false;
};

class FakeChildProcess final : public ChildProcess {
 public:
  FakeChildProcess(FakeProcessLauncher& launcher, std::shared_ptr<FakeProcessLauncher::ChildState> state)
      : launcher_(launcher), state_(std::move(state)) {}
  ~FakeChildProcess() override { terminate(); }

  [[nodiscard]] std::expected<std::size_t, PipeError> write_input(std::string_view bytes,
                                                                  std::uint64_t) override {
    std::lock_guard lock(launcher_.mutex_);
    if (state_->exit) return std::unexpected(PipeError{PipeError::Kind::Failed, "Broken pipe"});
    state_->pending_input.append(bytes);
    for (auto end = state_->pending_input.find('\n'); end != std::string::npos && !state_->exit;
         end = state_->pending_input.find('\n')) {
      std::string line = state_->pending_input.substr(0, end);
      state_->pending_input.erase(0, end + 1);
      launcher_.received_lines_.push_back(line);
      const auto action = launcher_.script_(line);
      if (const auto* reply = std::get_if<FakeProcessLauncher::Reply>(&action)) {
        state_->output += reply->output;
      } else if (const auto* delayed = std::get_if<FakeProcessLauncher::DelayedReply>(&action)) {
        state_->output += delayed->output;
        state_->output_due_ms = launcher_.clock_.monotonic_ms() + delayed->after_ms;
      } else if (const auto* last = std::get_if<FakeProcessLauncher::ReplyAndExit>(&action)) {
        state_->output += last->output;
        state_->exit = ProcessExit{0, std::nullopt};
      } else if (const auto* exit = std::get_if<FakeProcessLauncher::Exit>(&action)) {
        state_->exit = ProcessExit{exit->exit_code, std::nullopt};
      }
    }
    return bytes.size();
  }

  [[nodiscard]] std::expected<std::size_t, PipeError> read_output(std::span<char> buffer,
                                                                  std::uint64_t wait_ms) override {
    std::uint64_t sleep_ms = wait_ms;
    {
      std::lock_guard lock(launcher_.mutex_);
      const std::uint64_t now = launcher_.clock_.monotonic_ms();
      if (!state_->output.empty() && now >= state_->output_due_ms) return take_output(buffer);
      if (state_->output.empty() && state_->exit) return 0;
      if (!state_->output.empty()) sleep_ms = std::min(wait_ms, state_->output_due_ms - now);
    }
    launcher_.clock_.sleep_ms(sleep_ms);
    std::lock_guard lock(launcher_.mutex_);
    if (!state_->output.empty() && launcher_.clock_.monotonic_ms() >= state_->output_due_ms)
      return take_output(buffer);
    return std::unexpected(PipeError{PipeError::Kind::TimedOut, {}});
  }

  // Moves what the child has written into `buffer`; the launcher's mutex is held.
  std::size_t take_output(std::span<char> buffer) {
    const std::size_t count = std::min(buffer.size(), state_->output.size());
    std::memcpy(buffer.data(), state_->output.data(), count);
    state_->output.erase(0, count);
    return count;
  }

  std::optional<ProcessExit> exit_status(std::uint64_t) override {
    std::lock_guard lock(launcher_.mutex_);
    return state_->exit;
  }

  void terminate() override {
    std::lock_guard lock(launcher_.mutex_);
    if (state_->terminated) return;
    state_->terminated = true;
    state_->output.clear();
    if (!state_->exit) state_->exit = ProcessExit{std::nullopt, SIGKILL};
  }

 private:
  FakeProcessLauncher& launcher_;
  std::shared_ptr<FakeProcessLauncher::ChildState> state_;
};

FakeProcessLauncher::FakeProcessLauncher(Clock& clock, Script script)
    : clock_(clock), script_(std::move(script)) {}

std::expected<LaunchedProcess, std::string> FakeProcessLauncher::launch(const ProcessLaunch& launch) {
  std::lock_guard lock(mutex_);
  launches_.push_back(launch);
  if (launch_failure_) return std::unexpected(*launch_failure_);
  auto state = std::make_shared<ChildState>();
  children_.push_back(state);
  LaunchedProcess launched;
  launched.process = std::make_unique<FakeChildProcess>(*this, std::move(state));
  launched.error_log_failure = error_log_failure_;
  return launched;
}

std::expected<void, std::string> FakeProcessLauncher::launch_detached(const DetachedLaunch& launch) {
  std::lock_guard lock(mutex_);
  if (launch_failure_) return std::unexpected(*launch_failure_);
  detached_launches_.push_back(launch);
  return {};
}

std::vector<DetachedLaunch> FakeProcessLauncher::detached_launches() const {
  std::lock_guard lock(mutex_);
  return detached_launches_;
}

void FakeProcessLauncher::set_script(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void FakeProcessLauncher::fail_launches(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  launch_failure_ = std::move(error);
}

void FakeProcessLauncher::fail_error_log(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  error_log_failure_ = std::move(error);
}

std::vector<ProcessLaunch> FakeProcessLauncher::launches() const {
  std::lock_guard lock(mutex_);
  return launches_;
}

std::vector<std::string> FakeProcessLauncher::received_lines() const {
  std::lock_guard lock(mutex_);
  return received_lines_;
}

std::size_t FakeProcessLauncher::terminated_children() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const auto& child) { return child->terminated; }));
}

std::size_t FakeProcessLauncher::running_children() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const auto& child) { return !child->exit; }));
}

void FakeProcessLauncher::kill_child(std::size_t index, int signal) {
  std::lock_guard lock(mutex_);
  auto& child = *children_.at(index);
  if (!child.exit) child.exit = ProcessExit{std::nullopt, signal};
}

}  // namespace nuvra::test
