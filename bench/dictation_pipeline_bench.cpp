// From the key's release to the paste, for a 10-second and a 5-minute dictation, on generated speech
// models of real shape (whisper "base" and "small"; random weights cost what trained ones do) at the
// foreground's thread count (--threads=N to choose), on a quiet and on a busy machine. The process
// runs its engines' threads as the desktop program does (bound_engine_thread_spin, first thing in
// main); starting it with GOMP_SPINCOUNT or OMP_WAIT_POLICY set measures that wait instead.
//   BM_ReleaseToPaste/<shape>/<seconds>  the final pass as the program runs it (DictationPipeline's
//       utterance_transcription_thread) over a 48 kHz capture. The 5-minute dictation starts with the
//       incremental passes' record as they leave it (all but the last 4 s confirmed, its text in the
//       dictionary's words), so only a 5 s tail is decoded; the 10-second one has had a single pass,
//       which confirms nothing, and decodes all of it. The decoder is cut at 20 tokens in one segment
//       without temperature fallback, since random weights never stop by themselves; as they hear no
//       words, made-up words stand in for the decoded audio's (15 characters a second). Clean-up is
//       "raw" (layout markers only): the local worker's rewrite is measured by BM_DefaultConfiguration
//       and the worker's benchmarks. Each iteration runs the pass twice: on the machine as it is
//       (quiet), then with one spinning process per processor this process may run on (busy: the
//       spinners start after the capture, before the release, and end after the paste).
//       Counters, in milliseconds: release_to_paste_ms (the release to Ctrl+V), and its parts:
//       before_decode_ms (mic-thread join, capture stop, resampling of the tail, the confirmed
//       record), state_and_mel_ms, encode_ms (the encoder and the decoder's first pass over the
//       prompt, the confirmed text), decode_ms (the 20 tokens), text_rules_ms (grammar, dictionary of 500
//       entries, 200 snippets, layout markers, up to the clipboard write) and paste_delay_ms (the clipboard
//       write to Ctrl+V); each again with busy_ in front for the busy pass, and busy_times_quiet =
//       busy_release_to_paste_ms / release_to_paste_ms; decoded_s, the seconds decoded;
//       encoder_alone_ms, the encoder over a window of that
//       length, measured apart (encode_ms less it is the prompt's pass); reference_encode_ms, the encoder
//       over the full 30-second window of the base shape on a kept state at the same thread count (what
//       whisper.cpp's own bench measures), and times_reference = release_to_paste_ms / it.
//   BM_DefaultConfiguration              the settings' defaults end to end: the 10-second dictation's
//       final pass on the small shape, then the local worker's light clean-up of its sentence, through
//       the program's worker slot and clean-up, the worker program started as the program starts it
//       (its own spin bound) on the half-billion clean-up model (random weights: every answer is cut
//       at 20 tokens; the edit gate then keeps the raw text, as it would a poor rewrite). Before the
//       iterations the worker loads its model and caches the clean-up prompt's prefix (the program's
//       start-up warm-up). Quiet and busy as above, with BM_ReleaseToPaste's counters and cleanup_ms,
//       the worker's clean-up (a part of text_rules_ms).
//   BM_ReferenceEncode                    that reference (full_window_encode of whisper_bench_support).
//   BM_TailDecode/<shape>                 the 5 s tail on a fresh decoding state (what the program
//       does) against a kept one: saved_ms is what keeping a state would save.
//   BM_TailFlashAttention/<shape>         the 5 s tail on fresh states of the model loaded without and
//       with flash attention: saved_ms is what flash attention would save.
// The models (about 147 and 480 MB, and the clean-up model's 1.26 GB) are generated into the temporary
// folder on the first run and kept.
#include <benchmark/benchmark.h>
#include <whisper.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/actions/last_paste.h"
#include "app/actions/voice_action_services.h"
#include "app/dictation/dictation_pipeline.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/local_worker/transcript_cleanup.h"
#include "app/local_worker/worker_connection.h"
#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "app/local_worker/worker_warm_up.h"
#include "asr/asr_engine.h"
#include "asr/asr_parameters.h"
#include "asr/transcript_filter.h"
#include "asr/whisper_parameters.h"
#include "bench/bench_arguments.h"
#include "bench/busy_processors.h"
#include "bench/cleanup_worker_support.h"
#include "bench/whisper_bench_support.h"
#include "core/runtime/processor_count.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/engine_thread_spin.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/system_clock.h"
#include "platform/virtual_keys.h"
#include "tools/whisper_test_model.h"

namespace {

using nuvra::bench::BenchClock;
using nuvra::bench::milliseconds_since;

double milliseconds_between(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

int threads = 0;  // the decodes' thread count

constexpr int decoded_tokens = 20;

// What random weights need to end a decode: at most 20 tokens in a single segment, no timestamps,
// no retry at a higher temperature.
void cap_decoding(whisper_full_params& params) {
  params.max_tokens = decoded_tokens;
  params.single_segment = true;
  params.no_timestamps = true;
  params.temperature_inc = 0.0f;
}

struct Shape {
  const char* name;
  nuvra::WhisperTestModelShape shape;
};
constexpr Shape shapes[] = {{"base", nuvra::WhisperTestModelShape::Base},
                            {"small", nuvra::WhisperTestModelShape::Small}};

std::filesystem::path model_path(const Shape& shape) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "nuvra-bench" / (std::string(shape.name) + "-whisper.bin");
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "generating %s\n", path.c_str());
    std::filesystem::create_directories(path.parent_path());
    nuvra::WhisperTestModelOptions options;
    options.shape = shape.shape;
    if (const auto written = nuvra::write_whisper_test_model(path, options); !written)
      throw std::runtime_error(written.error());
  }
  return path;
}

const nuvra::AsrEngine& engine(const Shape& shape) {
  static std::map<std::string, nuvra::AsrEngine> engines;
  if (const auto found = engines.find(shape.name); found != engines.end()) return found->second;
  auto loaded = nuvra::load_asr_engine(model_path(shape).string());
  if (!loaded) throw std::runtime_error(loaded.error());
  return engines.emplace(shape.name, std::move(*loaded)).first->second;
}

// The model loaded with flash attention, for comparison only: the program loads it without.
whisper_context* flash_attention_context(const Shape& shape) {
  static std::map<std::string, whisper_context*> contexts;
  if (const auto found = contexts.find(shape.name); found != contexts.end()) return found->second;
  whisper_context_params params = nuvra::asr_context_params();
  params.flash_attn = true;
  whisper_context* context =
      whisper_init_from_file_with_params_no_state(model_path(shape).string().c_str(), params);
  if (context == nullptr) throw std::runtime_error("cannot load the model with flash attention");
  return contexts.emplace(shape.name, context).first->second;
}

double reference_encode_ms() {
  static const double ms = [] {
    whisper_context* context = engine(shapes[0]).context();
    auto kept = nuvra::bench::new_state(context).first;
    nuvra::bench::full_window_encode_ms(context, kept.get(), threads);
    double total = 0;
    for (int i = 0; i < 3; ++i) total += nuvra::bench::full_window_encode_ms(context, kept.get(), threads);
    return total / 3;
  }();
  return ms;
}

// Made-up words of two or three syllables, the same every run.
class WordSource {
 public:
  std::string word() {
    static constexpr const char* syllables[] = {"ka", "lo", "mi",  "ne",  "ru",  "sa",  "to",  "vi",  "de",
                                                "ba", "ro", "qui", "len", "mar", "tis", "pon", "gra", "fel"};
    std::string text;
    for (int i = 0, count = 2 + static_cast<int>(random_() % 2); i < count; ++i)
      text += syllables[random_() % std::size(syllables)];
    return text;
  }
  std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + word();
    return text;
  }

 private:
  std::mt19937 random_{20260317};
};

// When each part of the last final decode began and ended.
struct DecodeTimes {
  BenchClock::time_point start, encode_begin, first_logits, end;
  bool logits_seen = false;
  std::size_t samples = 0;
};

// The engine's final-pass decode (transcribe_to_text: a fresh state, the program's parameters, the
// prefix as prompt, the segments after the offset behind it, filtered) with the decoder capped, and
// its parts timed through the library's callbacks.
class CappedTimedDecoder final : public nuvra::SpeechDecoder {
 public:
  explicit CappedTimedDecoder(const nuvra::AsrEngine& engine) : engine_(engine) {}

  [[nodiscard]] std::expected<std::string, std::string> transcribe_to_text(
      std::span<const float> samples, bool spanish, std::string_view prefix,
      std::int64_t start_offset) override {
    times = {};
    times.samples = samples.size();
    times.start = BenchClock::now();
    nuvra::bench::StatePointer state(whisper_init_state(engine_.context()), whisper_free_state);
    const std::string prompt(prefix);
    whisper_full_params params = nuvra::asr_full_params(
        samples.size(), spanish, prompt.empty() ? nullptr : prompt.c_str(), threads, nullptr);
    cap_decoding(params);
    params.encoder_begin_callback = [](whisper_context*, whisper_state*, void* data) {
      static_cast<DecodeTimes*>(data)->encode_begin = BenchClock::now();
      return true;
    };
    params.encoder_begin_callback_user_data = &times;
    params.logits_filter_callback = [](whisper_context*, whisper_state*, const whisper_token_data*, int,
                                       float*, void* data) {
      auto* t = static_cast<DecodeTimes*>(data);
      if (!t->logits_seen) t->first_logits = BenchClock::now();
      t->logits_seen = true;
    };
    params.logits_filter_callback_user_data = &times;
    if (whisper_full_with_state(engine_.context(), state.get(), params, samples.data(),
                                static_cast<int>(samples.size())) != 0) {
      return std::unexpected(std::string("whisper full: decoding failed"));
    }
    std::vector<nuvra::AsrSegment> segments;
    for (int i = 0; i < whisper_full_n_segments_from_state(state.get()); ++i) {
      segments.push_back({whisper_full_get_segment_text_from_state(state.get(), i),
                          whisper_full_get_segment_t0_from_state(state.get(), i),
                          whisper_full_get_segment_t1_from_state(state.get(), i)});
    }
    times.end = BenchClock::now();
    // Random weights hear no words (their tokens are filtered away as noise): made-up words stand in
    // for what a trained model would hear in the decoded audio, about 15 characters a second.
    const std::string stand_in = " " + words_.words(static_cast<int>(samples.size() * 15 / 16'000 / 8));
    return nuvra::filter_asr_hallucinations(prompt + nuvra::segment_texts_after(segments, start_offset) +
                                            stand_in);
  }

  [[nodiscard]] std::expected<std::optional<std::vector<nuvra::AsrSegment>>, std::string>
  transcribe_segments_background(std::span<const float>, bool, std::string_view,
                                 const nuvra::AsrAbortFlag&) override {
    return std::nullopt;
  }

  DecodeTimes times;

 private:
  const nuvra::AsrEngine& engine_;
  WordSource words_;
};

// Real time, except the bar's 1.5 s from "done" to "idle", which comes after the paste and is not
// waited for; notes when the paste puts its text on the clipboard (its 60 ms wait begins).
class PipelineClock final : public nuvra::Clock {
 public:
  std::uint64_t monotonic_ms() const override {
    return static_cast<std::uint64_t>(milliseconds_between(start_, BenchClock::now()));
  }
  std::uint64_t unix_seconds() const override { return 1'700'000'000; }
  void sleep_ms(std::uint64_t duration_ms) override {
    if (duration_ms == nuvra::SyntheticKeyboard::paste_delay_ms) paste_start = BenchClock::now();
    if (duration_ms >= nuvra::flowbar_idle_reset_delay_ms) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(duration_ms));
  }

  BenchClock::time_point paste_start;

 private:
  BenchClock::time_point start_ = BenchClock::now();
};

std::filesystem::path no_data_folder() {
  return std::filesystem::temp_directory_path() / "nuvra-bench" / "none";
}

// The pipeline and everything it reaches, over the platform's doubles, with the dictionary and the
// snippets in memory (the statistics store is not open: recording happens after the paste anyway).
class PipelineRig {
 public:
  // `clean_up`: the text's clean-up after the text rules; unset, the layout markers alone ("raw").
  explicit PipelineRig(const nuvra::AsrEngine& speech,
                       std::function<std::string(std::string_view)> clean_up = {})
      : decoder(std::make_shared<CappedTimedDecoder>(speech)), clean_up(std::move(clean_up)) {
    WordSource words;
    nuvra::DictionaryStore dictionary_entries;
    for (int i = 0; i < 500; ++i) dictionary_entries.entries.push_back({words.word(), {words.words(2)}, {}});
    dictionary.fill(std::move(dictionary_entries));
    nuvra::SnippetStore snippet_entries;
    for (int i = 0; i < 200; ++i) snippet_entries.entries.push_back({words.words(3), words.words(8)});
    snippets.fill(std::move(snippet_entries));
    bar.attach_sink(windows);
    foreground.set_foreground("writer");
    input.on_send([this](const std::vector<nuvra::SyntheticKey>& keys) {
      if (keys.size() == 4 && keys[1] == nuvra::SyntheticKey{nuvra::virtual_key::KeyV, true})
        pasted_at = BenchClock::now();
    });
  }

  nuvra::DictationPipelineServices services() {
    return {.sessions = sessions,
            .clock = clock,
            .bar = bar,
            .windows = windows,
            .foreground_app = foreground,
            .microphone = {microphone, std::make_shared<PipelineClock>(), nullptr},
            .speech = [this]() -> std::shared_ptr<nuvra::SpeechDecoder> { return decoder; },
            .decode_lock = nuvra::asr_decode_lock(),
            .text = {.spanish = false,
                     .dictionary = dictionary,
                     .snippets = snippets,
                     .stats = stats,
                     .clock = clock,
                     .clean_up = clean_up,
                     .log = log},
            .actions = actions,
            .transform_dictated_text = {},
            .report_finished = {},
            .start_joinable_thread =
                [](std::string, nuvra::ThreadBody body) {
                  body();
                  return std::thread();
                },
            .start_detached_thread = [](std::string, nuvra::ThreadBody) {},
            .log = log};
  }

  std::FILE* log = std::fopen("/dev/null", "w");
  PipelineClock clock;
  nuvra::test::RecordingEventSink windows;
  nuvra::FlowbarStateEmitter bar;
  nuvra::test::FakeForegroundApp foreground;
  std::shared_ptr<nuvra::test::FakeAudioInput> microphone = std::make_shared<nuvra::test::FakeAudioInput>();
  std::shared_ptr<CappedTimedDecoder> decoder;
  std::function<std::string(std::string_view)> clean_up;
  nuvra::StoreHandle<nuvra::DictionaryStore> dictionary{nuvra::dictionary_store, no_data_folder};
  nuvra::StoreHandle<nuvra::SnippetStore> snippets{nuvra::snippets_store, no_data_folder};
  nuvra::StoreHandle<nuvra::StatsStore> stats{nuvra::stats_store, no_data_folder};
  nuvra::StoreHandle<nuvra::TaskStore> tasks{nuvra::tasks_store, no_data_folder};
  nuvra::DictationSessions sessions;
  nuvra::test::FakeClipboard clipboard;
  nuvra::test::FakeSyntheticInput input;
  nuvra::OwnInputWindow own_input{clock};
  nuvra::SyntheticKeyboard keyboard{input, clipboard, clock, own_input,
                                    [](std::string, nuvra::ThreadBody) {}};
  nuvra::test::FakeShell shell;
  nuvra::LastPasteSlot last_paste;
  nuvra::VoiceActionServices actions{.keyboard = keyboard,
                                     .shell = shell,
                                     .windows = windows,
                                     .clock = clock,
                                     .tasks = tasks,
                                     .last_paste = last_paste,
                                     .spanish = false,
                                     .cleanup_model_path = {},
                                     .settings_snapshot = {},
                                     .apply_settings_change = {},
                                     .tz_offset_minutes = {},
                                     .routed = {},
                                     .log = log};
  nuvra::DictationPipeline pipeline{services()};
  BenchClock::time_point pasted_at;
};

// The encoder alone over a window of `samples` at the program's fitted context: a first decode
// sets the state's context, then its encoder runs again on the window's mel.
double encoder_alone_ms(const nuvra::AsrEngine& speech, std::size_t samples) {
  const std::vector<float> window = nuvra::bench::voice_like_audio(static_cast<double>(samples) / 16'000.0);
  auto state = nuvra::bench::new_state(speech.context()).first;
  nuvra::bench::full_decode_ms(speech.context(), state.get(), window, threads, cap_decoding);
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    const auto start = BenchClock::now();
    if (whisper_encode_with_state(speech.context(), state.get(), 0, threads) != 0)
      throw std::runtime_error("encode failed");
    total += milliseconds_since(start);
  }
  return total / 3;
}

constexpr std::uint32_t device_rate = 48'000;

// A dictation of `seconds` as the pipeline holds it at the release: the capture delivered and, for a
// long one, the incremental passes' record as they leave it (all but the last 4 s confirmed, about 15
// characters a second of it in words the dictionary and the snippets look through).
class Dictation {
 public:
  explicit Dictation(double seconds)
      : speech_(nuvra::bench::voice_like_audio(seconds, device_rate)),
        confirmed_seconds_(seconds > 60 ? seconds - 4 : 0),
        confirmed_text_(WordSource().words(static_cast<int>(confirmed_seconds_ * 15 / 8))) {}

  // Opens session `session`'s microphone and hands it the whole capture; false when it did not open.
  bool prepare(PipelineRig& rig, std::uint64_t session) const {
    rig.pipeline.open_mic(session, false);
    for (std::size_t at = 0; at < speech_.size(); at += device_rate) {
      const std::size_t end = std::min(speech_.size(), at + device_rate);
      if (!rig.microphone->deliver(std::span(speech_).subspan(at, end - at))) return false;
    }
    rig.sessions.incremental.change_for(session, [&](nuvra::IncrementalPassState& record) {
      record.confirmed_text = confirmed_text_;
      record.confirmed_until = static_cast<std::uint64_t>(confirmed_seconds_ * 16'000);
    });
    return true;
  }

 private:
  std::vector<float> speech_;
  double confirmed_seconds_;
  std::string confirmed_text_;
};

// The pass's parts, in milliseconds, added to `totals` under their names with `prefix` in front.
void add_pass_times(std::map<std::string, double>& totals, const std::string& prefix, PipelineRig& rig,
                    BenchClock::time_point release) {
  const DecodeTimes& times = rig.decoder->times;
  totals[prefix + "release_to_paste_ms"] += milliseconds_between(release, rig.pasted_at);
  totals[prefix + "before_decode_ms"] += milliseconds_between(release, times.start);
  totals[prefix + "state_and_mel_ms"] += milliseconds_between(times.start, times.encode_begin);
  totals[prefix + "encode_ms"] += milliseconds_between(times.encode_begin, times.first_logits);
  totals[prefix + "decode_ms"] += milliseconds_between(times.first_logits, times.end);
  totals[prefix + "text_rules_ms"] += milliseconds_between(times.end, rig.clock.paste_start);
  totals[prefix + "paste_delay_ms"] += milliseconds_between(rig.clock.paste_start, rig.pasted_at);
}

// One iteration: the dictation's final pass on the machine as it is, then again with every processor
// busy; `after_pass` adds what else a pass measured under its prefix. Answers the quiet pass's
// release to paste in seconds, or none when the microphone failed.
std::optional<double> quiet_and_busy_passes(
    PipelineRig& rig, const Dictation& dictation, std::uint64_t& session, std::map<std::string, double>& totals,
    const std::function<void(const std::string& prefix)>& after_pass = {}) {
  double quiet_seconds = 0;
  for (const bool busy : {false, true}) {
    if (!dictation.prepare(rig, ++session)) return std::nullopt;
    std::optional<nuvra::bench::BusyProcessors> spinners;
    if (busy) {
      spinners.emplace();
      // Every spinner on a processor before the release.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto release = BenchClock::now();
    rig.pipeline.utterance_transcription_thread("writer", session, rig.clock.monotonic_ms());
    spinners.reset();
    add_pass_times(totals, busy ? "busy_" : "", rig, release);
    if (after_pass) after_pass(busy ? "busy_" : "");
    if (!busy) quiet_seconds = milliseconds_between(release, rig.pasted_at) / 1000.0;
  }
  return quiet_seconds;
}

void report_totals(benchmark::State& state, const std::map<std::string, double>& totals) {
  const auto iterations = static_cast<double>(state.iterations());
  for (const auto& [name, total] : totals) state.counters[name] = total / iterations;
  state.counters["busy_times_quiet"] = totals.at("busy_release_to_paste_ms") / totals.at("release_to_paste_ms");
  state.counters["threads"] = threads;
}

// Arguments: shape index, seconds dictated.
void BM_ReleaseToPaste(benchmark::State& state) {
  const Shape& shape = shapes[state.range(0)];
  PipelineRig rig(engine(shape));
  const Dictation dictation(static_cast<double>(state.range(1)));
  std::map<std::string, double> totals;
  std::uint64_t session = 0;
  for (auto _ : state) {
    const auto quiet_seconds = quiet_and_busy_passes(rig, dictation, session, totals);
    if (!quiet_seconds) {
      state.SkipWithError("the microphone did not open");
      return;
    }
    totals["decoded_s"] += static_cast<double>(rig.decoder->times.samples) / 16'000.0;
    state.SetIterationTime(*quiet_seconds);
  }
  report_totals(state, totals);
  state.counters["encoder_alone_ms"] = encoder_alone_ms(engine(shape), rig.decoder->times.samples);
  state.counters["reference_encode_ms"] = reference_encode_ms();
  state.counters["times_reference"] = state.counters["release_to_paste_ms"] / reference_encode_ms();
}

// The local worker as the program runs it for the default settings (local clean-up, light), its
// answers cut for random weights.
class DefaultCleanup {
 public:
  explicit DefaultCleanup(const std::filesystem::path& data_folder)
      : slot_(
            [this, data_folder]() -> std::optional<nuvra::WorkerConnection> {
              auto worker = nuvra::start_local_worker(
                  launcher_, {{std::filesystem::path(NUVRA_LLM_WORKER).parent_path()},
                              nuvra::bench::half_billion_llama_model(),
                              data_folder});
              if (worker)
                worker->process = std::make_unique<nuvra::bench::AnswerLimitedWorker>(std::move(worker->process));
              return worker;
            },
            clock_, generation_,
            // The program's limits, raised: a busy machine's first load of the model is not what is
            // measured, and a request given up would end the run.
            nuvra::WorkerTimeLimits{.request_ms = 600'000, .warm_up_ms = 600'000}) {
    foreground_.set_foreground("writer");
  }

  // The model's load with a first clean-up, then the program's start-up warm-up of the prompt's prefix.
  bool warm_up() {
    (void)clean_up("so i was thinking we could meet on thursday");
    return nuvra::warm_up_local_worker(
        "startup", {.settings_snapshot = [] { return nuvra::Settings{}; },
                    .dictation_active = [] { return false; },
                    .spanish = false,
                    .worker = slot_});
  }

  std::string clean_up(std::string_view text) {
    const auto start = BenchClock::now();
    std::string cleaned = nuvra::clean_up_transcript(text, services_);
    last_ms = milliseconds_since(start);
    return cleaned;
  }

  double last_ms = 0;  // the last clean-up's time

 private:
  nuvra::PosixProcessLauncher launcher_;
  nuvra::SystemClock clock_;
  nuvra::WorkerGeneration generation_;
  nuvra::WorkerSlot slot_;
  nuvra::test::FakeForegroundApp foreground_;
  nuvra::CleanupServices services_{.settings_snapshot = [] { return nuvra::Settings{}; },
                                   .foreground_app = foreground_,
                                   .spanish = false,
                                   .worker = slot_};
};

void BM_DefaultConfiguration(benchmark::State& state) {
  const std::filesystem::path data_folder =
      std::filesystem::temp_directory_path() / "nuvra-bench" / "default-configuration";
  std::filesystem::create_directories(data_folder);
  DefaultCleanup cleanup(data_folder);
  if (!cleanup.warm_up()) {
    state.SkipWithError("the local worker did not start or answer (see its llm-worker.log)");
    return;
  }
  PipelineRig rig(engine(shapes[1]), [&](std::string_view text) { return cleanup.clean_up(text); });
  const Dictation dictation(10);
  std::map<std::string, double> totals;
  std::uint64_t session = 0;
  for (auto _ : state) {
    const auto quiet_seconds =
        quiet_and_busy_passes(rig, dictation, session, totals, [&](const std::string& prefix) {
          totals[prefix + "cleanup_ms"] += cleanup.last_ms;
        });
    if (!quiet_seconds) {
      state.SkipWithError("the microphone did not open");
      return;
    }
    state.SetIterationTime(*quiet_seconds);
  }
  report_totals(state, totals);
}

void BM_ReferenceEncode(benchmark::State& state) {
  nuvra::bench::full_window_encode(state, engine(shapes[0]).context());
}

// Argument 0: threads; argument 1: shape index.
void BM_TailDecode(benchmark::State& state) {
  nuvra::bench::tail_decode(state, engine(shapes[state.range(1)]).context(), cap_decoding);
}

// Argument 0: threads; argument 1: shape index.
void BM_TailFlashAttention(benchmark::State& state) {
  const Shape& shape = shapes[state.range(1)];
  whisper_context* plain = engine(shape).context();
  whisper_context* flash = flash_attention_context(shape);
  const std::vector<float> tail = nuvra::bench::voice_like_audio(5);
  const auto cold_decode_ms = [&](whisper_context* context) {
    auto [fresh, state_ms] = nuvra::bench::new_state(context);
    return state_ms + nuvra::bench::full_decode_ms(context, fresh.get(), tail, threads, cap_decoding);
  };
  cold_decode_ms(plain);
  cold_decode_ms(flash);
  double plain_total = 0, flash_total = 0;
  bool plain_first = true;
  for (auto _ : state) {
    if (plain_first) {
      plain_total += cold_decode_ms(plain);
      flash_total += cold_decode_ms(flash);
    } else {
      flash_total += cold_decode_ms(flash);
      plain_total += cold_decode_ms(plain);
    }
    plain_first = !plain_first;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["without_ms"] = plain_total / iterations;
  state.counters["with_flash_attention_ms"] = flash_total / iterations;
  state.counters["saved_ms"] = (plain_total - flash_total) / iterations;
}

}  // namespace

int main(int argc, char** argv) {
  // The engines' threads wait as in the desktop program, which also starts itself over for it.
  nuvra::bound_engine_thread_spin(argv);
  benchmark::Initialize(&argc, argv);
  const auto arguments = nuvra::read_bench_arguments(argc, argv);
  if (!arguments) return 2;
  threads = !arguments->thread_counts.empty() ? arguments->thread_counts.front()
                                              : nuvra::asr_thread_count(nuvra::TranscribeMode::Foreground,
                                                                        nuvra::logical_processor_count());
  benchmark::RegisterBenchmark("BM_ReferenceEncode", BM_ReferenceEncode)
      ->Arg(threads)
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond);
  for (int shape = 0; shape < 2; ++shape) {
    for (const int seconds : {10, 300}) {
      benchmark::RegisterBenchmark(
          (std::string("BM_ReleaseToPaste/") + shapes[shape].name + "/" + std::to_string(seconds)).c_str(),
          BM_ReleaseToPaste)
          ->Args({shape, seconds})
          ->UseManualTime()
          ->Iterations(4)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((std::string("BM_TailDecode/") + shapes[shape].name).c_str(), BM_TailDecode)
        ->Args({threads, shape})
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_TailFlashAttention/") + shapes[shape].name).c_str(),
                                 BM_TailFlashAttention)
        ->Args({threads, shape})
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_DefaultConfiguration", BM_DefaultConfiguration)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
