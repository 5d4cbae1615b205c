#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/grammar/voice_command.h"

namespace nuvra {

// The voice actions that other action groups carry out (cards, lists and clips, transforms, cloud
// instructions, documents and templates), as start-up wires them in. The dispatch hands each the
// text or payload of its command; an action left unset does nothing.
struct RoutedVoiceActions {
  std::function<void(std::string_view text, std::uint64_t now_unix_seconds, std::int32_t tz_offset_minutes)>
      execute_add_reminder;
  std::function<void(const PullUpTarget& request)> show_pullup_list;
  std::function<void(TransformKind kind, std::string_view selected_text)> execute_transform_selection;
  std::function<void(std::string_view selected_text)> draft_email_reply;
  std::function<void(std::string_view text)> execute_blank_email;
  std::function<void(std::string_view text)> execute_blank_email_to;
  std::function<void(std::string_view text)> execute_blank_whatsapp;
  std::function<void(std::string_view text)> execute_blank_whatsapp_to;
  std::function<void(std::string_view name)> execute_show_document;
  std::function<void(std::string_view name)> execute_fill_out_template;
  std::function<void(std::string_view selected_text)> execute_add_to_dictionary;
  std::function<void(std::string_view selected_text)> execute_add_to_snippets;
  std::function<void(const std::optional<std::string>& tag)> execute_clip_selection;
  std::function<void()> execute_add_note;
  std::function<void()> show_recording_preview;
  // The cloud branch of the dispatch, with the instruction as recognised.
  std::function<void(std::string_view instruction)> dispatch_cloud_instruction;
};

// Runs a routed action when it is set.
template <class Signature, class... Args>
void run_routed(const std::function<Signature>& action, Args&&... args) {
  if (action) action(std::forward<Args>(args)...);
}

}  // namespace nuvra
