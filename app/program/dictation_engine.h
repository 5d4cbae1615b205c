#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/actions/cards/bar_focus.h"
#include "app/actions/cards/card_services.h"
#include "app/actions/cards/pending_cards.h"
#include "app/actions/cloud_action_services.h"
#include "app/actions/document_actions.h"
#include "app/actions/last_paste.h"
#include "app/actions/transforms/transform_action_services.h"
#include "app/actions/voice_action_services.h"
#include "app/commands/command_task_pool.h"
#include "app/dictation/dictation_pipeline.h"
#include "app/dictation/flowbar_events.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/push_to_talk_driver.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/dictation/typed_commands.h"
#include "app/program/program_state.h"
#include "app/program/startup_routine.h"
#include "platform/audio_input.h"
#include "platform/clipboard.h"
#include "platform/foreground_app.h"
#include "platform/key_source.h"
#include "platform/key_state_poller.h"
#include "platform/key_translator.h"
#include "platform/screen_snip.h"
#include "platform/shell.h"
#include "platform/synthetic_input.h"

namespace nuvra {

// What a spoken cloud instruction needs of the desktop besides the engine's own: the PDF dialog, the
// snipping tool, and the blocking pool that carries the instruction off the dictation's thread.
struct CloudInstructionDesktop {
  FileDialogs& file_dialogs;
  ScreenSnip& screen_snip;
  CommandTaskPool& tasks;
};

// The desktop the dictation engine works on: the keyboard watch and poll, the key translation, the
// synthetic keys, the clipboard, the foreground application, the microphone and the shell. The program
// opens the real ones; everything referred to outlives the engine.
struct DictationDesktop {
  KeySource& key_source;
  KeyStatePoller& key_state;
  KeyTranslator& key_translator;
  SyntheticInput& synthetic_input;
  Clipboard& clipboard;
  ForegroundApp& foreground_app;
  std::shared_ptr<AudioInput> microphone;
  Shell& shell;
  // The bar window's focus requests, which the window shell carries out; unset while there is no bar.
  BarFocus bar_focus = {};
  // Shows the hub and gives it the focus; unset while there is no hub.
  std::function<void()> show_main_window = {};
  // The long recording in progress, for the bar's recording preview; unset: none ever runs.
  std::function<RecordingPreview()> recording_state = {};
  // Unset: a spoken cloud instruction does nothing.
  std::optional<CloudInstructionDesktop> cloud_instruction = {};
};

// The dictation engine over the program's state and the desktop: the synthetic keyboard, the bar's
// state emitter and cards, the voice actions, the dictation pipeline, the typed commands and the
// push-to-talk driver with its gesture machine, each created once and wired to the others. A spoken
// cloud instruction runs on the desktop's blocking pool, with the same cloud services as the bar's
// cloud commands.
//
// Created by the start-up routine at its step for the engine's state (see
// hand_dictation_engine_to_startup), once the running language is fixed: every text of the engine
// speaks it. Lives as long as the process: the threads it starts use it to their end.
class DictationEngine {
 public:
  DictationEngine(ProgramState& state, DictationDesktop desktop);
  DictationEngine(const DictationEngine&) = delete;
  DictationEngine& operator=(const DictationEngine&) = delete;

  // The clipboard as the engine uses it: the UI commands' copies take their turn with its pastes.
  SyntheticKeyboard& keyboard() { return keyboard_; }
  // The bar's cards, shared with their confirm and discard commands.
  const CardServices& cards() const { return cards_; }
  // The cloud instruction's and the quick entry's services; none without a cloud-instruction desktop.
  const CloudActionServices* cloud_actions() const { return cloud_ ? &*cloud_ : nullptr; }
  PushToTalkDriver& driver() { return driver_; }

 private:
  ProgramState& state_;
  const DictationDesktop desktop_;
  const bool spanish_;
  OwnInputWindow own_input_;
  SyntheticKeyboard keyboard_;
  LastPasteSlot last_paste_;
  FlowbarStateEmitter bar_;
  PendingCards pending_cards_;
  const CardServices cards_;
  const DocumentActionServices documents_;
  const TransformActionServices transforms_;
  const std::optional<CloudActionServices> cloud_;
  const VoiceActionServices actions_;
  DictationPipeline pipeline_;
  TypedCommands typed_commands_;
  PushToTalkDriver driver_;
};

// Lets the start-up routine create the engine into `engine` at its step for the engine's state, and
// run the driver's gesture tick, keyboard watch and key poll as its threads. `engine` must live as
// long as the process; `desktop` is copied.
void hand_dictation_engine_to_startup(std::optional<DictationEngine>& engine, ProgramState& state,
                                      const DictationDesktop& desktop, StartupServices& services);

}  // namespace nuvra
