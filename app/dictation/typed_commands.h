#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "app/actions/voice_action_services.h"
#include "core/grammar/voice_command.h"
#include "core/records/contact_store.h"
#include "core/records/snippet_store.h"
#include "core/runtime/thread_spawn.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/key_source.h"
#include "platform/key_translator.h"

namespace nuvra {

inline constexpr std::string_view flowbar_typed_armed_event = "kovi://flowbar/typed-armed";

// Everything the typed commands reach, wired once by start-up. The references outlive the object.
struct TypedCommandServices {
  // The actions a voice command runs, shared with the dictation pipeline: the keyboard (backspaces,
  // paste, selection), the shell, the windows (the application handle: typed-armed and the statuses),
  // the tasks, the routed actions, the interface language and the time-zone offset. Its clock is the
  // engine's (milliseconds since start-up) and times the window.
  const VoiceActionServices& actions;
  StoreHandle<SnippetStore>& snippets;  // a text that is no command may fire snippets
  StoreHandle<ContactStore>& contacts;  // the e-mail-to and WhatsApp-to acceptance rule
  KeyTranslator& translator;            // the character of each collected key
  // The erase-and-run and erase-and-paste threads; nothing waits for them. A start that fails is fatal.
  std::function<void(std::string name, ThreadBody body)> start_detached_thread = spawn_detached_thread;
  std::FILE* log = stderr;
};

// The voice commands typed instead of spoken: Right Ctrl opens the window, the user types a command
// into whatever application has the focus, Right Ctrl again runs it. A recognised command that typed
// input supports first erases the typed characters with backspaces, then runs on a thread of its own;
// a text that is no command but fires snippets is erased and replaced by its expansion; anything else
// stays as typed. The bar hears "kovi://flowbar/typed-armed" true/false on every change of the window.
// The watchdog closes a window left without a collected key for more than 15 s.
//
// How the program starts it: start-up constructs the one instance (before the push-to-talk driver,
// which takes it by reference in PushToTalkDriverServices) and starts nothing itself. The driver's
// key handler calls observe_key for every key it sees (injected ones too) and handle_key for every
// key of the hook's step 6 (neither the push-to-talk key nor an Escape key-down); its 100 ms tick
// calls run_watchdog after each tick. The object must live as long as the process: the threads it
// starts use it.
//
// Erasing never deletes text that the user did not type into the window. The characters are erased
// only while the application's text can be known to end with them. The window is marked moved, and
// then a command runs without erasing and a snippet text is left as typed (pasting its expansion
// without erasing the trigger would make no sense), once a key may have changed the text or the caret
// in a way the buffer does not follow:
// - a key that types no character and is neither a modifier, a lock nor a possible dead key (arrows,
//   Home/End, the page keys, Delete, Insert, function keys, the menu key);
// - a key that types a control character (Enter may submit, Tab may move to another field);
// - any key, Backspace included, pressed while Ctrl (either), Left Alt or a Windows key is held: the
//   application takes it as a shortcut (Ctrl+Z, Ctrl+Backspace, Alt+letter);
// - a key sent by a program (a dictation's paste landing while the window is open).
// Shift and AltGr only pick another character. Mouse clicks are not seen by the key watch, so a click
// that moves the caret cannot be detected here. The mark is cleared when a window opens.
//
// The typed text is never logged, only its length in characters.
//
// Threads: the key thread calls observe_key, handle_key and run_typed_command; the tick thread calls
// run_watchdog. `text_` is changed only under its mutex (taken alone); the flags are atomics.
class TypedCommands {
 public:
  static constexpr std::size_t max_characters = 200;
  // More than 15 s without a collected key: the watchdog closes the window.
  static constexpr std::uint64_t abandon_after_ms = 15'001;

  explicit TypedCommands(TypedCommandServices services);
  TypedCommands(const TypedCommands&) = delete;
  TypedCommands& operator=(const TypedCommands&) = delete;

  // Every key event the key watch delivers, the push-to-talk key's, Escape's and injected ones
  // included: keeps which shortcut modifiers (Ctrl, Left Alt, the Windows keys) are down, and marks
  // the window moved when a program sends keys while it is open.
  void observe_key(const KeyEvent& event);
  // The hook's step 6: Right Ctrl opens, runs or closes the window; other key-downs while it is
  // armed are collected.
  void handle_key(const KeyEvent& event);
  // After each tick: closes a window left alone for 15,001 ms or more. The typed text stays.
  void run_watchdog();
  // Closes the window and acts on the text (the second Right Ctrl).
  void run_typed_command();

  bool armed() const { return armed_.load(); }
  // The number of characters collected so far (for tests and the log).
  std::size_t collected_characters() const;

  // One-off thread bodies started by run_typed_command. `erase_count`: the backspaces sent first (0
  // when the window was marked moved).
  void typed_snippet_thread(std::size_t erase_count, std::string expansion);
  void typed_command_thread(ParsedVoiceCommand command, std::size_t erase_count);

 private:
  void on_right_control(bool down);
  void collect_key(const KeyEvent& event);
  void emit_typed_armed(bool armed);
  // Whether typed input supports the command as parsed.
  bool accepted_when_typed(const ParsedVoiceCommand& parsed);
  void log(std::string_view line) const;
  void show_status(std::string_view english, std::string_view spanish, bool ok);

  TypedCommandServices services_;

  mutable std::mutex text_mutex_;
  std::u32string text_;  // guarded by text_mutex_; at most max_characters code points
  std::atomic<bool> armed_{false};
  std::atomic<std::uint64_t> armed_at_ms_{0};
  std::atomic<bool> right_ctrl_down_{false};
  // Set by a key that changes the application's text or caret in a way the buffer cannot follow;
  // cleared when the window opens.
  std::atomic<bool> caret_moved_{false};
  // Shortcut modifiers held, one bit each (key thread only).
  std::atomic<std::uint32_t> modifiers_down_{0};
};

}  // namespace nuvra
