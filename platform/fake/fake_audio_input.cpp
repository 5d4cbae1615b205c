#include "platform/fake/fake_audio_input.h"

namespace nuvra::test {

class FakeAudioInput::Stream final : public InputStream {
 public:
  Stream(FakeAudioInput& owner, InputDataCallback on_data, InputErrorCallback on_error,
         std::optional<std::string> start_error)
      : owner_(owner),
        start_error_(std::move(start_error)),
        on_data_(std::move(on_data)),
        on_error_(std::move(on_error)) {}

  ~Stream() override {
    const std::lock_guard callbacks(owner_.callback_mutex_);
    const std::lock_guard lock(owner_.mutex_);
    if (owner_.running_ == this) owner_.running_ = nullptr;
    --owner_.streams_alive_;
    owner_.changed_.notify_all();
  }

  [[nodiscard]] std::expected<void, std::string> start() override {
    if (start_error_) return std::unexpected(*start_error_);
    const std::lock_guard lock(owner_.mutex_);
    owner_.running_ = this;
    owner_.changed_.notify_all();
    return {};
  }

  FakeAudioInput& owner_;
  std::optional<std::string> start_error_;
  InputDataCallback on_data_;
  InputErrorCallback on_error_;
};

class FakeAudioInput::Device final : public InputDevice {
 public:
  Device(FakeAudioInput& owner, Script script) : owner_(owner), script_(std::move(script)) {}

  InputDeviceProperties properties() const override { return script_.properties; }

  [[nodiscard]] std::expected<InputConfig, std::string> default_input_config() override {
    return script_.config;
  }

  [[nodiscard]] std::expected<std::unique_ptr<InputStream>, std::string> build_input_stream(
      const InputConfig& config, InputDataCallback on_data, InputErrorCallback on_error) override {
    if (script_.build_error) return std::unexpected(*script_.build_error);
    const std::lock_guard lock(owner_.mutex_);
    ++owner_.streams_built_;
    ++owner_.streams_alive_;
    owner_.last_config_ = config;
    return std::make_unique<Stream>(owner_, std::move(on_data), std::move(on_error), script_.start_error);
  }

 private:
  FakeAudioInput& owner_;
  Script script_;
};

FakeAudioInput::FakeAudioInput() = default;

FakeAudioInput::FakeAudioInput(Script script) : script_(std::move(script)) {}

std::expected<std::unique_ptr<InputDevice>, std::string> FakeAudioInput::default_input_device() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hold_; });
  if (script_.device_error) return std::unexpected(*script_.device_error);
  if (!script_.has_device) return std::unique_ptr<InputDevice>();
  return std::make_unique<Device>(*this, script_);
}

void FakeAudioInput::set_script(Script script) {
  const std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void FakeAudioInput::hold_device_requests(bool hold) {
  const std::lock_guard lock(mutex_);
  hold_ = hold;
  changed_.notify_all();
}

bool FakeAudioInput::wait_until_released(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return streams_alive_ == 0; });
}

bool FakeAudioInput::streaming() const {
  const std::lock_guard lock(mutex_);
  return running_ != nullptr;
}

std::optional<InputConfig> FakeAudioInput::last_stream_config() const {
  const std::lock_guard lock(mutex_);
  return last_config_;
}

std::size_t FakeAudioInput::streams_built() const {
  const std::lock_guard lock(mutex_);
  return streams_built_;
}

bool FakeAudioInput::deliver(std::span<const float> interleaved) {
  const std::lock_guard callbacks(callback_mutex_);
  Stream* stream = nullptr;
  {
    const std::lock_guard lock(mutex_);
    stream = running_;
  }
  if (stream == nullptr) return false;
  if (stream->on_data_) stream->on_data_(interleaved);
  return true;
}

bool FakeAudioInput::fail_stream(const std::string& error) {
  const std::lock_guard callbacks(callback_mutex_);
  Stream* stream = nullptr;
  {
    const std::lock_guard lock(mutex_);
    stream = running_;
  }
  if (stream == nullptr) return false;
  if (stream->on_error_) stream->on_error_(error);
  return true;
}

}  // namespace nuvra::test
