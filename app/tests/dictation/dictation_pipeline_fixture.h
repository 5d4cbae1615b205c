#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/dictation/dictation_pipeline.h"
#include "app/local_worker/transcript_cleanup.h"
#include "app/local_worker/worker_slot.h"
#include "app/tests/actions/voice_action_fixture.h"
#include "asr/transcript_filter.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_foreground_app.h"

namespace nuvra::test {

// What the speech engine hears, as the test scripts it. The final decode composes its text from the
// scripted segments the way the engine does (the prefix, the segments ending after the offset, the
// filter); every call is kept with the samples it was given.
class ScriptedSpeechDecoder final : public SpeechDecoder {
 public:
  struct FinalCall {
    std::vector<float> samples;
    std::string prefix;
    std::int64_t start_offset = 0;
  };
  struct BackgroundCall {
    std::vector<float> samples;
    std::string prompt;
  };
  using BackgroundResult = std::expected<std::optional<std::vector<AsrSegment>>, std::string>;

  [[nodiscard]] std::expected<std::string, std::string> transcribe_to_text(
      std::span<const float> samples, bool, std::string_view prefix, std::int64_t start_offset) override {
    final_calls.push_back({{samples.begin(), samples.end()}, std::string(prefix), start_offset});
    if (panic) throw std::runtime_error("decoder panic");
    if (!final_heard) return std::unexpected(final_heard.error());
    return filter_asr_hallucinations(std::string(prefix) + segment_texts_after(*final_heard, start_offset));
  }

  [[nodiscard]] BackgroundResult transcribe_segments_background(std::span<const float> samples, bool,
                                                                std::string_view prompt,
                                                                const AsrAbortFlag& abort) override {
    background_calls.push_back({{samples.begin(), samples.end()}, std::string(prompt)});
    if (panic) throw std::runtime_error("decoder panic");
    if (during_background) during_background();
    BackgroundResult result = std::optional<std::vector<AsrSegment>>();
    if (!background_heard.empty()) {
      result = std::move(background_heard.front());
      background_heard.pop_front();
    }
    if (abort.load()) return std::nullopt;
    return result;
  }

  std::expected<std::vector<AsrSegment>, std::string> final_heard = std::vector<AsrSegment>{};
  std::deque<BackgroundResult> background_heard;  // one per background decode, in order
  std::function<void()> during_background;        // runs while a background decode "decodes"
  bool panic = false;                             // every decode throws, as a failing thread would
  std::vector<FinalCall> final_calls;
  std::vector<BackgroundCall> background_calls;
};

using ScriptedDecodeResult = ScriptedSpeechDecoder::BackgroundResult;

// One segment heard from `t0` to `t1` centiseconds into the decoded window.
inline AsrSegment heard(std::string text, std::int64_t t0, std::int64_t t1) {
  return {std::move(text), t0, t1};
}

inline FakeAudioInput::Script microphone_at(std::uint32_t sample_rate) {
  FakeAudioInput::Script script;
  script.config = InputConfig{.channels = 1, .sample_rate = sample_rate, .format = SampleFormat::F32};
  return script;
}

// The dictation pipeline over the platform's doubles and the voice actions' harness: a scripted
// speech engine, a microphone the test speaks into (each sample's value is its index, so a decoded
// window shows where it starts), the dictionary, snippet and statistics stores in the harness's data
// folder, clean-up with a worker that never starts (counted), and a fake clock on which every wait
// returns at once. Threads do not run by themselves: the mic-open thread runs when the test opens
// the microphone, the others when the test runs them.
class PipelineHarness {
 public:
  explicit PipelineHarness(FakeAudioInput::Script microphone_script = microphone_at(16'000),
                           bool spanish = false)
      : spanish(spanish), microphone(std::make_shared<FakeAudioInput>(std::move(microphone_script))) {
    dictionary.fill(DictionaryStore{});
    snippets.fill(SnippetStore{});
    stats.fill(default_stats_store());
    bar.attach_sink(actions.windows);
    settings.cleanup_mode = CleanupMode::Raw;
  }

  void use_dictionary(DictionaryStore store) { dictionary.access().value().record() = std::move(store); }
  void use_snippets(SnippetStore store) { snippets.access().value().record() = std::move(store); }

  // OpenMic, with the mic-open thread run to its end.
  void open(std::uint64_t session, bool hands_free = false) {
    pipeline.open_mic(session, hands_free);
    run_mic_threads();
  }
  void run_mic_threads() {
    for (ThreadBody& body : std::exchange(mic_threads, {})) body();
  }
  // Delivers `seconds` more of audio at the microphone's rate.
  void speak(double seconds) {
    const auto rate = microphone->last_stream_config().value().sample_rate;
    std::vector<float> block(static_cast<std::size_t>(seconds * rate));
    for (float& sample : block) sample = static_cast<float>(spoken_samples++);
    ASSERT_TRUE(microphone->deliver(block)) << "the microphone is not open";
  }
  // Transcribe: the final pass runs to its end on the test's thread.
  void release(std::uint64_t session) {
    pipeline.transcribe(session);
    run_threads();
  }
  void run_threads() {
    for (ThreadBody& body : std::exchange(threads, {})) body();
  }

  // The bar states sent, by name.
  std::vector<std::string> bar_states() const {
    std::vector<std::string> states;
    for (const RecordedEvent& event : actions.windows.events()) {
      if (event.event_name == "kovi://flowbar/state")
        states.push_back(nlohmann::json::parse(event.payload_json).at("state").get<std::string>());
    }
    return states;
  }
  // Every status the bar was sent, as "text ok" or "text failed".
  std::vector<std::string> statuses() const {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : actions.windows.events()) {
      if (event.event_name != "kovi://flowbar/status") continue;
      const auto payload = nlohmann::json::parse(event.payload_json);
      lines.push_back(payload.at("text").get<std::string>() +
                      (payload.at("ok").get<bool>() ? " ok" : " failed"));
    }
    return lines;
  }
  // The texts put on the clipboard (every paste puts its text there first).
  std::vector<std::string> clipboard_writes() const { return actions.clipboard.writes(); }
  std::vector<SessionRecord> recorded() {
    return stats.read([](const StatsStore& store) { return store.sessions; }).value();
  }
  StatsStore stats_record() {
    return stats.read([](const StatsStore& store) { return store; }).value();
  }
  std::string log_text() const { return log.text(); }

  DictationPipelineServices services() {
    return DictationPipelineServices{
        .sessions = sessions,
        .clock = actions.clock,
        .bar = bar,
        .windows = actions.windows,
        .foreground_app = foreground,
        .microphone = {microphone, std::make_shared<FakeClock>(), nullptr},
        .speech = [this]() -> std::shared_ptr<SpeechDecoder> { return engine_loaded ? decoder : nullptr; },
        .decode_lock = decode_lock,
        .text =
            {.spanish = spanish,
             .dictionary = dictionary,
             .snippets = snippets,
             .stats = stats,
             .clock = actions.clock,
             .clean_up =
                 [this](std::string_view text) {
                   return clean_up_transcript(text, {[this] { return settings; }, foreground, false, worker});
                 },
             .log = log.file()},
        .actions = action_services,
        .transform_dictated_text = [this](TransformKind kind,
                                          std::string_view text) -> std::optional<TransformOutput> {
          transform_requests.push_back(std::string(transform_kind_json_name(kind)) + ":" + std::string(text));
          if (!transformed) return std::nullopt;
          return TransformOutput{kind, *transformed};
        },
        .report_finished = [this](const ptt::Finished& done) { finished.push_back(done); },
        .start_joinable_thread =
            [this](std::string, ThreadBody body) {
              mic_threads.push_back(std::move(body));
              return std::thread();
            },
        .start_detached_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
        .log = log.file(),
    };
  }

  const bool spanish;
  VoiceActionHarness actions;  // before the stores: it sets the data folder they use
  VoiceActionServices action_services = [this] {
    actions.spanish = spanish;
    return actions.services();
  }();
  StoreHandle<DictionaryStore> dictionary{dictionary_store, [] { return voice_action_data_folder(); }};
  StoreHandle<SnippetStore> snippets{snippets_store, [] { return voice_action_data_folder(); }};
  StoreHandle<StatsStore> stats{stats_store, [] { return voice_action_data_folder(); }};
  DictationSessions sessions;
  FlowbarStateEmitter bar;
  FakeForegroundApp foreground;
  std::shared_ptr<FakeAudioInput> microphone;
  std::uint64_t spoken_samples = 0;
  std::shared_ptr<ScriptedSpeechDecoder> decoder = std::make_shared<ScriptedSpeechDecoder>();
  bool engine_loaded = true;
  std::mutex decode_lock;
  Settings settings = default_settings();
  WorkerGeneration worker_generation;
  int worker_starts = 0;
  WorkerSlot worker{[this] {
                      ++worker_starts;
                      return std::optional<WorkerConnection>();
                    },
                    actions.clock, worker_generation};
  std::optional<std::string> transformed;  // what transform_dictated_text answers
  std::vector<std::string> transform_requests;
  std::vector<ptt::Finished> finished;
  std::vector<ThreadBody> mic_threads;
  std::vector<ThreadBody> threads;
  CapturedLog log;
  DictationPipeline pipeline{services()};
};

}  // namespace nuvra::test
