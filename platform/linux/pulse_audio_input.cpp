/*
 * Records from the sound server's default source and hands the samples on as 32-bit floats. The
 * library answers on an event thread of its own; `wait_until` turns those answers into calls that
 * block for a limited time. `default_input_device` opens a connection, asks for the default
 * source's name and then for its details, and the device it returns builds streams on that source.
 * Device and streams share the connection, which stays open until the last of them is gone. Once a
 * stream is started, samples and failures reach the caller's callbacks on the event thread, with
 * the loop's lock held.
 */
#include "platform/linux/pulse_audio_input.h"

#include <pulse/pulseaudio.h>

#include <fmt/format.h>

#include <functional>
#include <utility>

namespace nuvra {

namespace {

// One connection to the server with its own event thread. Every call into the library other than
// starting and stopping that thread happens under the loop's lock; the library runs our callbacks
// on the event thread with the same lock held.
class PulseConnection {
 public:
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  [[nodiscard]] static std::expected<std::shared_ptr<PulseConnection>, std::string> open(
      const std::optional<std::string>& server, std::chrono::milliseconds answer_timeout) {
    auto connection = std::shared_ptr<PulseConnection>(new PulseConnection(answer_timeout));
    if (connection->loop_ == nullptr || connection->context_ == nullptr) {
      return std::unexpected(std::string("cannot set up a sound server connection"));
    }
    if (pa_threaded_mainloop_start(connection->loop_) < 0) {
      return std::unexpected(std::string("cannot start the sound server connection's thread"));
    }
    connection->running_ = true;
    // Declared after `connection`, so on an early return the lock is released before the
    // destructor stops the thread, which must happen unlocked.
    Lock lock(*connection);
    pa_context* context = connection->context_;
    // No autospawn: a client that starts its own server would leave it running behind our back.
    if (pa_context_connect(context, server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0) {
      return std::unexpected(connection->last_error());
    }
    // Failed and terminated states end the wait too, so a refused connection is reported at once
    // and not after the timeout.
    const bool answered = connection->wait_until([context] {
      const pa_context_state_t state = pa_context_get_state(context);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!answered) return std::unexpected(connection->no_answer());
    if (pa_context_get_state(context) != PA_CONTEXT_READY) return std::unexpected(connection->last_error());
    return connection;
  }

  // Takes the loop's lock and joins its thread, so the last owner must not let go on the event
  // thread itself.
  ~PulseConnection() {
    if (context_ != nullptr) {
      {
        Lock lock(*this);
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
      }
    }
    // Stopping waits for the event thread, which needs the lock to finish, so the lock's scope has
    // ended by now. Freeing comes last, when nothing uses the loop.
    if (running_) pa_threaded_mainloop_stop(loop_);
    if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
  }

  // Holds the loop's lock for a scope.
  class Lock {
   public:
    explicit Lock(PulseConnection& connection) : loop_(connection.loop_) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

  pa_context* context() const { return context_; }
  pa_threaded_mainloop* loop() const { return loop_; }

  // Waits, with the lock held, until `done` holds or the answer timeout has passed; false on time-out.
  // Every callback that changes what `done` looks at signals the loop.
  bool wait_until(const std::function<bool()>& done) {
    struct Timer {
      pa_threaded_mainloop* loop;
      bool expired = false;
    } timer{loop_};
    const auto timeout_us = std::chrono::duration_cast<std::chrono::microseconds>(answer_timeout_).count();
    // Wakes the loop even if the server stays silent, since the wait itself has no time limit. A
    // timeout of 5000 ms becomes 5,000,000 µs here.
    pa_time_event* event = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(timeout_us),
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
          auto* timer = static_cast<Timer*>(data);
          timer->expired = true;
          pa_threaded_mainloop_signal(timer->loop, 0);
        },
        &timer);
    while (!done() && !timer.expired) pa_threaded_mainloop_wait(loop_);
    // The wait above gives up the lock while it sleeps, so callbacks can run, and holds it again
    // on return. Asking once more lets an answer that arrives together with the timeout still
    // count.
    const bool answered = done();
    if (event != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(event);
    return answered;
  }

  // Runs a request and waits for its operation to finish; false when the server did not answer in
  // time (the request is then cancelled, and its callback never runs).
  bool wait_for(pa_operation* operation) {
    if (operation == nullptr) return false;
    // Also ends for an operation that was cancelled with its connection, so true does not mean
    // that the callback brought anything: callers look at their results.
    const bool answered =
        wait_until([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    // The callers' results live on their stack; a late callback would write into a frame that is
    // gone.
    if (!answered) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return answered;
  }

  std::string last_error() const { return pa_strerror(pa_context_errno(context_)); }

  std::string no_answer() const {
    return fmt::format("the sound server did not answer within {} ms", answer_timeout_.count());
  }

 private:
  explicit PulseConnection(std::chrono::milliseconds answer_timeout) : answer_timeout_(answer_timeout) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) return;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Nuvra");
    if (context_ == nullptr) return;
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* loop) {
          pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        },
        loop_);
  }

  std::chrono::milliseconds answer_timeout_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  bool running_ = false;
};

// Takes over the caller's reference to `stream`. The library holds a bare pointer to this object
// for its callbacks, so it must stay at one address until the destructor has unset them.
class PulseInputStream final : public InputStream {
 public:
  PulseInputStream(std::shared_ptr<PulseConnection> connection, pa_stream* stream, std::string source,
                   std::size_t fragment_bytes, InputDataCallback on_data, InputErrorCallback on_error)
      : connection_(std::move(connection)),
        stream_(stream),
        source_(std::move(source)),
        fragment_bytes_(fragment_bytes),
        on_data_(std::move(on_data)),
        on_error_(std::move(on_error)) {
    pa_stream_set_read_callback(stream_, &PulseInputStream::on_readable, this);
    pa_stream_set_state_callback(stream_, &PulseInputStream::on_state, this);
  }

  // Called with the connection's lock held.
  static std::unique_ptr<PulseInputStream> create(std::shared_ptr<PulseConnection> connection,
                                                  pa_stream* stream, std::string source,
                                                  std::size_t fragment_bytes, InputDataCallback on_data,
                                                  InputErrorCallback on_error) {
    return std::make_unique<PulseInputStream>(std::move(connection), stream, std::move(source),
                                              fragment_bytes, std::move(on_data), std::move(on_error));
  }

  // Must not run inside one of the stream's callbacks: the event thread may not take the lock
  // itself. `connection_` is released after the body, so the loop outlives this lock.
  ~PulseInputStream() override {
    PulseConnection::Lock lock(*connection_);
    // Callbacks run under this lock: once they are unset here, none runs again.
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    // `connected_` and not `running_` decides: a start that timed out has left a stream that still
    // needs disconnecting.
    if (connected_) pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }

  [[nodiscard]] std::expected<void, std::string> start() override {
    PulseConnection::Lock lock(*connection_);
    // Fragments of 20 ms: the level meter stays lively and a stop is heard quickly.
    pa_buffer_attr buffering{};
    buffering.maxlength = static_cast<std::uint32_t>(-1);
    buffering.tlength = static_cast<std::uint32_t>(-1);
    buffering.prebuf = static_cast<std::uint32_t>(-1);
    buffering.minreq = static_cast<std::uint32_t>(-1);
    buffering.fragsize = static_cast<std::uint32_t>(fragment_bytes_);
    // Connects to the source by name, so the recording uses the device that was described even if
    // the default has changed since. The flag lets the server adjust the source's latency to the
    // fragment size.
    if (pa_stream_connect_record(stream_, source_.c_str(), &buffering, PA_STREAM_ADJUST_LATENCY) < 0) {
      return std::unexpected(connection_->last_error());
    }
    connected_ = true;
    pa_stream* stream = stream_;
    const bool answered = connection_->wait_until([stream] {
      const pa_stream_state_t state = pa_stream_get_state(stream);
      return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (!answered) return std::unexpected(connection_->no_answer());
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) return std::unexpected(connection_->last_error());
    // Set only now: a failure during the start is returned above and does not also reach
    // `on_error_`.
    running_ = true;
    return {};
  }

 private:
  // Empties the queue, as one call may stand for several fragments. Runs on the event thread, so a
  // slow `on_data_` holds up everything else on this connection.
  static void on_readable(pa_stream* stream, std::size_t, void* data) {
    auto* self = static_cast<PulseInputStream*>(data);
    while (pa_stream_readable_size(stream) > 0) {
      const void* bytes = nullptr;
      std::size_t size = 0;
      if (pa_stream_peek(stream, &bytes, &size) < 0 || size == 0) return;
      // A hole (bytes null) is audio the server lost: nothing to hand on.
      if (bytes != nullptr && self->on_data_) {
        // The span points into the library's buffer and is valid only until the drop below; the
        // callback must copy what it keeps. A 7680-byte fragment gives 1920 floats, 960 for each
        // of two channels, interleaved.
        self->on_data_(std::span<const float>(static_cast<const float*>(bytes), size / sizeof(float)));
      }
      // Holes are dropped too: without this the next peek would return the same fragment again.
      pa_stream_drop(stream);
    }
  }

  static void on_state(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseInputStream*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    // Reports the first bad state once. Streams that never got ready are left to `start`, which
    // the signal below wakes.
    if (self->running_ && !self->failure_reported_ && !PA_STREAM_IS_GOOD(state)) {
      self->failure_reported_ = true;
      if (self->on_error_) {
        self->on_error_(state == PA_STREAM_FAILED ? self->connection_->last_error()
                                                  : "the stream was closed");
      }
    }
    pa_threaded_mainloop_signal(self->connection_->loop(), 0);
  }

  std::shared_ptr<PulseConnection> connection_;
  pa_stream* stream_;
  std::string source_;
  std::size_t fragment_bytes_;
  InputDataCallback on_data_;
  InputErrorCallback on_error_;
  // Guarded by the connection's lock.
  bool connected_ = false;
  bool running_ = false;
  bool failure_reported_ = false;
};

// Copied out of the server's answer, whose pointers are valid only during the callback.
struct SourceDetails {
  std::string name;
  std::string bus;
  pa_sample_spec spec{};
  pa_channel_map channels{};
};

class PulseInputDevice final : public InputDevice {
 public:
  PulseInputDevice(std::shared_ptr<PulseConnection> connection, SourceDetails source)
      : connection_(std::move(connection)), source_(std::move(source)) {}

  InputDeviceProperties properties() const override { return {source_.name, source_.bus}; }

  [[nodiscard]] std::expected<InputConfig, std::string> default_input_config() override {
    if (source_.spec.rate == 0 || source_.spec.channels == 0) {
      return std::unexpected("the source " + source_.name + " reports no sample rate or channels");
    }
    return InputConfig{
        .channels = source_.spec.channels, .sample_rate = source_.spec.rate, .format = SampleFormat::F32};
  }

  [[nodiscard]] std::expected<std::unique_ptr<InputStream>, std::string> build_input_stream(
      const InputConfig& config, InputDataCallback on_data, InputErrorCallback on_error) override {
    if (config.format != SampleFormat::F32) {
      return std::unexpected(
          fmt::format("sample format {} is not supported", sample_format_name(config.format)));
    }
    const pa_sample_spec spec{.format = PA_SAMPLE_FLOAT32NE,
                              .rate = config.sample_rate,
                              .channels = static_cast<std::uint8_t>(config.channels)};
    // The cast above keeps eight bits: 258 channels would pass as 2, so the uncut count is
    // compared as well.
    if (config.channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&spec)) {
      return std::unexpected(
          fmt::format("{} channels at {} Hz are not a valid stream", config.channels, config.sample_rate));
    }
    // Map and sample spec must agree on the channel count or no stream is made. One channel asked
    // of a stereo source therefore gets a default mono map.
    pa_channel_map map = source_.channels;
    if (map.channels != spec.channels) pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);

    PulseConnection::Lock lock(*connection_);
    pa_stream* stream = pa_stream_new(connection_->context(), "Dictation", &spec, &map);
    if (stream == nullptr) return std::unexpected(connection_->last_error());
    // At 48,000 Hz with two channels, 20 ms are 960 frames of 8 bytes, so 7680 bytes.
    const std::size_t fragment_bytes = pa_usec_to_bytes(20'000, &spec);
    return PulseInputStream::create(connection_, stream, source_.name, fragment_bytes, std::move(on_data),
                                    std::move(on_error));
  }

 private:
  std::shared_ptr<PulseConnection> connection_;
  SourceDetails source_;
};

}  // namespace

PulseAudioInput::PulseAudioInput(std::optional<std::string> server, std::chrono::milliseconds answer_timeout)
    : server_(std::move(server)), answer_timeout_(answer_timeout) {}

// Three outcomes: an error when the connection fails or the server stays silent, a null device
// when there is no usable default source, or a device that shares the new connection.
std::expected<std::unique_ptr<InputDevice>, std::string> PulseAudioInput::default_input_device() {
  auto connection = PulseConnection::open(server_, answer_timeout_);
  if (!connection) return std::unexpected(connection.error());
  PulseConnection& server = **connection;
  PulseConnection::Lock lock(server);

  struct Query {
    pa_threaded_mainloop* loop;
    std::string default_source;
    std::optional<SourceDetails> source;
  } query{server.loop(), {}, {}};

  const bool answered = server.wait_for(pa_context_get_server_info(
      server.context(),
      [](pa_context*, const pa_server_info* info, void* data) {
        auto* query = static_cast<Query*>(data);
        if (info != nullptr && info->default_source_name != nullptr)
          query->default_source = info->default_source_name;
        // The operation is marked done only after this callback returns, but the waiter cannot
        // look earlier: the event thread still holds the lock.
        pa_threaded_mainloop_signal(query->loop, 0);
      },
      &query));
  if (!answered) return std::unexpected(server.no_answer());
  if (query.default_source.empty()) return std::unique_ptr<InputDevice>();

  const bool described = server.wait_for(pa_context_get_source_info_by_name(
      server.context(), query.default_source.c_str(),
      [](pa_context*, const pa_source_info* info, int end_of_list, void* data) {
        auto* query = static_cast<Query*>(data);
        // The library calls once for a source it found and once more to end the list, with
        // `end_of_list` non-zero and no info. A negative value means an error, such as an unknown
        // name, and leaves `source` empty.
        if (end_of_list == 0 && info != nullptr && !query->source) {
          SourceDetails details;
          details.name = info->name != nullptr ? info->name : "";
          const char* bus = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS);
          details.bus = bus != nullptr ? bus : "";
          details.spec = info->sample_spec;
          details.channels = info->channel_map;
          query->source = std::move(details);
        }
        pa_threaded_mainloop_signal(query->loop, 0);
      },
      &query));
  if (!described) return std::unexpected(server.no_answer());
  // A default that names a source which has gone away is no device at all.
  if (!query.source) return std::unique_ptr<InputDevice>();
  return std::make_unique<PulseInputDevice>(std::move(*connection), std::move(*query.source));
}

}  // namespace nuvra
