#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/actions/voice_action_services.h"
#include "core/dictation/flowbar_payloads.h"

namespace nuvra {

// The commands that act at once and say so on the bar.

// Enter, down and up, to the focused application: "Sent".
void press_enter(const VoiceActionServices& services);

// Ctrl+Z to the focused application: "Undone". With undo-with-text the pipeline has already dropped
// the dictation the command came with: no key is sent, and the bar says "Cancelled".
void undo_last(const VoiceActionServices& services, bool undo_with_text);

// Pastes the text the pipeline pasted last once more: "Pasted", or the error, which is also
// answered for the caller's log. Before anything was pasted: "Nothing to paste yet" (not an error
// for the caller).
[[nodiscard]] std::optional<std::string> paste_again(const VoiceActionServices& services);

// Puts the dictated text on the clipboard: "Copied", or the error.
void copy_dictated_text(const VoiceActionServices& services, std::string_view text);

// Adds the text as a task; answers the status to show: "Added to Tasks", or that it could not be added.
// The spoken command shows it with the bar's full status form, the typed one with the basic form.
FlowbarStatusBasic add_task_from_text(const VoiceActionServices& services, std::string_view text);

}  // namespace nuvra
