#include "app/dictation/typed_commands.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <variant>

#include "app/actions/action_status.h"
#include "app/actions/cards/email_card.h"
#include "app/actions/cards/whatsapp_card.h"
#include "app/actions/immediate_actions.h"
#include "app/actions/open_app_action.h"
#include "app/actions/search_actions.h"
#include "app/dictation/flowbar_events.h"
#include "app/local_worker/local_model_path.h"
#include "app/records/snippet_records.h"
#include "core/grammar/voice_command_parser.h"
#include "core/runtime/log_line.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"
#include "platform/clipboard.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

constexpr std::uint32_t left_windows_key = 0x5B;
constexpr std::uint32_t right_windows_key = 0x5C;
constexpr std::uint32_t caps_lock_key = 0x14;
constexpr std::uint32_t num_lock_key = 0x90;
constexpr std::uint32_t scroll_lock_key = 0x91;

// The modifiers that turn a key into a shortcut of the focused application instead of a typed
// character (Ctrl+Z, Ctrl+Backspace, Alt+letter, Win+letter). Shift and AltGr (Right Alt) only pick
// another character, which the buffer's count still matches.
std::uint32_t shortcut_modifier_bit(std::uint32_t virtual_key) {
  switch (virtual_key) {
    case virtual_key::Control:
    case virtual_key::LeftControl: return 1u << 0;
    case virtual_key::RightControl: return 1u << 1;
    case virtual_key::Alt:
    case virtual_key::LeftAlt: return 1u << 2;
    case left_windows_key: return 1u << 3;
    case right_windows_key: return 1u << 4;
    default: return 0;
  }
}

// A key that gives no character but leaves the application's text and caret alone: a modifier, a
// lock, or a key where a dead key may sit (it only composes the next character, which the buffer
// counts once, as the application shows it once). The platform names a dead key 0 (X11) or by its
// OEM code (Windows).
bool leaves_text_alone(std::uint32_t virtual_key) {
  switch (virtual_key) {
    case 0:
    case virtual_key::Shift:
    case virtual_key::Control:
    case virtual_key::Alt:
    case virtual_key::LeftShift:
    case virtual_key::RightShift:
    case virtual_key::LeftControl:
    case virtual_key::RightControl:
    case virtual_key::LeftAlt:
    case virtual_key::RightAlt:
    case left_windows_key:
    case right_windows_key:
    case caps_lock_key:
    case num_lock_key:
    case scroll_lock_key: return true;
    default: break;
  }
  return (virtual_key >= 0xBA && virtual_key <= 0xC0) || (virtual_key >= 0xDB && virtual_key <= 0xDF) ||
         (virtual_key >= 0xE1 && virtual_key <= 0xE4);
}

// Characters the application may take as a command rather than as text (Enter sends or submits, Tab
// moves the focus to another field).
bool is_control_character(char32_t character) { return character < 0x20 || character == 0x7F; }

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::string chars(std::size_t count) { return fmt::format("({} chars)", count); }

}  // namespace

TypedCommands::TypedCommands(TypedCommandServices services) : services_(std::move(services)) {}

void TypedCommands::observe_key(const KeyEvent& event) {
  if (event.injected) {
    // Keys sent by a program while the window is open (a dictation's Ctrl+V landing after the typed
    // characters, another program typing) put text the buffer does not hold where the backspaces
    // would go.
    if (event.down && armed_.load()) caret_moved_.store(true);
    return;
  }
  const std::uint32_t bit = shortcut_modifier_bit(event.virtual_key);
  if (bit == 0) return;
  if (event.down) {
    modifiers_down_.fetch_or(bit);
  } else {
    modifiers_down_.fetch_and(~bit);
  }
}

void TypedCommands::handle_key(const KeyEvent& event) {
  if (event.injected) return;
  if (event.virtual_key == virtual_key::RightControl) {
    on_right_control(event.down);
    return;
  }
  if (!event.down || !armed_.load()) return;
  collect_key(event);
}

void TypedCommands::on_right_control(bool down) {
  if (!down) {
    right_ctrl_down_.store(false);
    return;
  }
  if (right_ctrl_down_.exchange(true)) return;  // an auto-repeat
  if (armed_.load()) {
    log("[kovi:win] typed-command window closed (second tap)");
    run_typed_command();
    return;
  }
  log("[kovi:win] typed-command window armed");
  {
    const std::scoped_lock lock(text_mutex_);
    text_.clear();
    caret_moved_.store(false);
    armed_at_ms_.store(services_.actions.clock.monotonic_ms());
    armed_.store(true);
  }
  emit_typed_armed(true);
}

void TypedCommands::collect_key(const KeyEvent& event) {
  armed_at_ms_.store(services_.actions.clock.monotonic_ms());
  // Right Ctrl itself counts among the modifiers: a key typed before the arming press is let go is a
  // Ctrl chord in the application.
  const bool shortcut = modifiers_down_.load() != 0;
  if (shortcut) caret_moved_.store(true);

  if (event.virtual_key == virtual_key::Backspace) {
    std::size_t length = 0;
    {
      const std::scoped_lock lock(text_mutex_);
      if (!text_.empty()) text_.pop_back();
      length = text_.size();
    }
    log(fmt::format("[kovi:win] typed-command backspace (buffer now {})", chars(length)));
    return;
  }

  const std::optional<char32_t> character = services_.translator.character_for_key(event.key_code);
  // A character outside the Basic Multilingual Plane counts as untranslated, as a surrogate does.
  if (!character || *character > 0xFFFF || (*character >= 0xD800 && *character <= 0xDFFF)) {
    log(fmt::format("[kovi:win] typed-command keycode {} didn't translate to a character",
                    event.virtual_key));
    // A key that types a character the buffer does not keep leaves one more character in the
    // application than is erased, never one less; a key that types nothing may have moved the caret.
    if (!character && !leaves_text_alone(event.virtual_key)) caret_moved_.store(true);
    return;
  }
  if (is_control_character(*character)) caret_moved_.store(true);

  bool overflow = false;
  std::size_t length = 0;
  {
    const std::scoped_lock lock(text_mutex_);
    text_.push_back(*character);
    length = text_.size();
    if (length > max_characters) {
      overflow = true;
      text_.clear();
      armed_.store(false);
    }
  }
  if (overflow) {
    log(fmt::format("[kovi:win] typed-command buffer exceeded {} chars, disarming", max_characters));
    emit_typed_armed(false);
    return;
  }
  log(fmt::format("[kovi:win] typed-command buffer: {}", chars(length)));
}

void TypedCommands::run_watchdog() {
  bool abandoned = false;
  {
    const std::scoped_lock lock(text_mutex_);
    const std::uint64_t now = services_.actions.clock.monotonic_ms();
    const std::uint64_t since = armed_at_ms_.load();
    if (armed_.load() && now > since && now - since >= abandon_after_ms) {
      armed_.store(false);
      text_.clear();
      abandoned = true;
    }
  }
  if (!abandoned) return;
  log("[kovi:win] typed-command window abandoned, disarming");
  emit_typed_armed(false);
}

void TypedCommands::run_typed_command() {
  std::u32string typed;
  bool moved = false;
  {
    const std::scoped_lock lock(text_mutex_);
    armed_.store(false);
    typed = std::exchange(text_, {});
    moved = caret_moved_.load();
  }
  emit_typed_armed(false);
  if (typed.empty()) return;

  const std::string text = encode_utf8(typed);
  const std::size_t count = typed.size();
  const VoiceActionServices& actions = services_.actions;
  std::optional<ParsedVoiceCommand> parsed = parse_voice_command(text, actions.spanish);

  if (!parsed) {
    std::string expansion = expand_snippets_in_text(services_.snippets, text);
    if (expansion == text) {
      log(fmt::format("[kovi:win] typed-command: no match on {}", chars(count)));
      return;
    }
    // The expansion takes the trigger's place; pasted after text that cannot be erased it would only
    // add to it.
    if (moved) {
      log(fmt::format("[kovi:win] typed snippet left as typed: the caret moved while typing {}",
                      chars(count)));
      return;
    }
    log(fmt::format("[kovi:win] typed snippet expanded: {} -> {}", chars(count),
                    chars(count_scalar_values(expansion))));
    services_.start_detached_thread("typed snippet",
                                    [this, count, expansion = std::move(expansion)]() mutable {
                                      typed_snippet_thread(count, std::move(expansion));
                                    });
    return;
  }

  log(fmt::format("[kovi:win] typed-command matched: {} (remaining {})",
                  voice_command_debug_text(parsed->command, PayloadTexts::Lengths),
                  chars(count_scalar_values(parsed->argument))));
  if (!accepted_when_typed(*parsed)) {
    log("[kovi:win] typed-command: recognized but not supported for typed input yet, leaving as-is");
    return;
  }
  std::size_t erase_count = count;
  if (moved) {
    log("[kovi:win] typed-command: the caret moved while typing, running without erasing");
    erase_count = 0;
  }
  services_.start_detached_thread("typed command",
                                  [this, command = std::move(*parsed), erase_count]() mutable {
                                    typed_command_thread(std::move(command), erase_count);
                                  });
}

std::size_t TypedCommands::collected_characters() const {
  const std::scoped_lock lock(text_mutex_);
  return text_.size();
}

bool TypedCommands::accepted_when_typed(const ParsedVoiceCommand& parsed) {
  const std::string_view argument = parsed.argument;
  // A command "to" a contact with a message after the name would send a message the user typed into
  // another application: typed input takes the card form only.
  const auto names_contact_with_message = [&](const std::optional<ContactMention>& mention) {
    return mention && !is_blank(mention->message);
  };
  return std::visit(
      Overloaded{
          [&](const voice::Transform&) { return is_blank(argument); },
          [&](const voice::BlankEmail&) { return is_blank(argument); },
          [&](const voice::BlankWhatsapp&) { return is_blank(argument); },
          [&](const voice::BlankEmailTo&) {
            return !names_contact_with_message(find_contact_for_email(services_.contacts, argument));
          },
          [&](const voice::BlankWhatsappTo&) {
            return !names_contact_with_message(find_contact_for_whatsapp(services_.contacts, argument));
          },
          [](const voice::AddTask&) { return true; },
          [](const voice::AddReminder&) { return true; },
          [](const voice::PullUp&) { return true; },
          [](const voice::OpenApp&) { return true; },
          [](const voice::ShowDocument&) { return true; },
          [](const voice::FillOutTemplate&) { return true; },
          [](const voice::SearchDrive&) { return true; },
          [](const voice::SearchGoogle&) { return true; },
          [](const voice::ClipTag&) { return true; },
          [](const voice::AddNote&) { return true; },
          [](const voice::StartRecording&) { return true; },
          // PressEnter, Undo, Tag, Paste, Copy, the two tier changes, the dictionary and snippet
          // cards and cloud instructions act on dictated text or the last paste only.
          [](const auto&) { return false; },
      },
      parsed.command);
}

void TypedCommands::typed_snippet_thread(std::size_t erase_count, std::string expansion) {
  SyntheticKeyboard& keyboard = services_.actions.keyboard;
  keyboard.send_backspaces(static_cast<std::uint32_t>(erase_count));
  if (const auto pasted = keyboard.paste_text(expansion); !pasted) {
    // Nothing is shown: the trigger is gone and the user sees that the expansion did not arrive.
    log(fmt::format("[kovi:win] typed snippet paste failed: {}", clipboard_error_text(pasted.error())));
  }
}

void TypedCommands::typed_command_thread(ParsedVoiceCommand parsed, std::size_t erase_count) {
  const VoiceActionServices& actions = services_.actions;
  const RoutedVoiceActions& routed = actions.routed;
  actions.keyboard.send_backspaces(static_cast<std::uint32_t>(erase_count));

  const std::string_view argument = parsed.argument;
  // A routed action that the program has not wired (its part is not built yet) is said so in the log.
  const auto routed_action = [this](const auto& action, std::string_view name) -> const auto& {
    if (!action) log(fmt::format("[kovi:win] typed-command: {} is not available", name));
    return action;
  };
  const ShellActionServices shell{actions.shell, actions.windows, actions.spanish, services_.log};

  std::visit(
      Overloaded{
          [&](const voice::AddTask&) {
            emit_flowbar_status_basic(actions.windows, add_task_from_text(actions, argument));
          },
          [&](const voice::AddReminder&) {
            const std::int32_t tz_offset = actions.tz_offset_minutes ? actions.tz_offset_minutes() : 0;
            run_routed(routed_action(routed.execute_add_reminder, "execute_add_reminder"), argument,
                       actions.clock.unix_seconds(), tz_offset);
          },
          [&](const voice::PullUp& pull_up) {
            run_routed(routed_action(routed.show_pullup_list, "show_pullup_list"), pull_up.target);
          },
          [&](const voice::Transform& transform) {
            if (transform.kind == TransformKind::Email) {
              if (!cleanup_model_installed(actions.cleanup_model_path)) {
                show_status("Error: cleanup model not found",
                            "Error: no se encontr\u00f3 el modelo de limpieza", false);
                return;
              }
              const std::optional<std::string> selection = actions.keyboard.copy_selection_text();
              if (!selection) {
                log("[kovi:win] typed email reply: nothing selected");
                show_status("Nothing selected", "Nada seleccionado", false);
                return;
              }
              run_routed(routed_action(routed.draft_email_reply, "draft_email_reply"), *selection);
              return;
            }
            const std::optional<std::string> selection = actions.keyboard.copy_selection_text();
            if (!selection) {
              log("[kovi:win] typed transform: nothing selected");
              show_status("Nothing selected", "Nada seleccionado", false);
              return;
            }
            run_routed(routed_action(routed.execute_transform_selection, "execute_transform_selection"),
                       transform.kind, *selection);
          },
          [&](const voice::OpenApp& open) {
            FlowbarStatus status = execute_open_app(actions.shell, actions.spanish, open.name);
            emit_flowbar_status_basic(actions.windows, FlowbarStatusBasic{std::move(status.text), status.ok});
          },
          [&](const voice::BlankEmail&) {
            run_routed(routed_action(routed.execute_blank_email, "execute_blank_email"), argument);
          },
          [&](const voice::BlankEmailTo&) {
            run_routed(routed_action(routed.execute_blank_email_to, "execute_blank_email_to"), argument);
          },
          [&](const voice::BlankWhatsapp&) {
            run_routed(routed_action(routed.execute_blank_whatsapp, "execute_blank_whatsapp"), argument);
          },
          [&](const voice::BlankWhatsappTo&) {
            run_routed(routed_action(routed.execute_blank_whatsapp_to, "execute_blank_whatsapp_to"),
                       argument);
          },
          [&](const voice::ShowDocument&) {
            run_routed(routed_action(routed.execute_show_document, "execute_show_document"), argument);
          },
          [&](const voice::FillOutTemplate&) {
            run_routed(routed_action(routed.execute_fill_out_template, "execute_fill_out_template"),
                       argument);
          },
          [&](const voice::SearchDrive&) { execute_search_drive(shell, argument); },
          [&](const voice::SearchGoogle&) { execute_search_google(shell, argument); },
          [&](const voice::ClipTag& clip) {
            run_routed(routed_action(routed.execute_clip_selection, "execute_clip_selection"), clip.tag);
          },
          [&](const voice::AddNote&) {
            run_routed(routed_action(routed.execute_add_note, "execute_add_note"));
          },
          [&](const voice::StartRecording&) {
            run_routed(routed_action(routed.show_recording_preview, "show_recording_preview"));
          },
          // Not accepted for typed input: run_typed_command never starts this thread for them.
          [](const auto&) {},
      },
      parsed.command);
}

void TypedCommands::emit_typed_armed(bool armed) {
  services_.actions.windows.emit(bar_window_label, flowbar_typed_armed_event, armed ? "true" : "false");
}

void TypedCommands::log(std::string_view line) const { write_log_line(services_.log, line); }

// The statuses look as the spoken commands' do: {text, ok, sticky false}.
void TypedCommands::show_status(std::string_view english, std::string_view spanish, bool ok) {
  emit_flowbar_status_basic(
      services_.actions.windows,
      FlowbarStatusBasic{std::string(in_language(services_.actions.spanish, english, spanish)), ok});
}

}  // namespace nuvra
