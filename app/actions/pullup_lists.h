#pragma once

#include "app/actions/record_action_services.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/grammar/voice_command.h"

namespace nuvra {

// The pull-up command: a short list of the open tasks, the reminders, the notes or the history
// (filtered by a tag or a search word) for the bar, which pages further history with
// load_more_history. A store that is not open gives an empty list.

inline constexpr std::uint64_t pullup_history_page_size = 12;

// The page the bar shows for the request. The tasks and notes are copies taken under their stores'
// locks; the history takes the statistics lock once for the page and once for a tag's spelling.
ListPage pullup_list_page(PersonalRecords& records, const PullUpTarget& request);

// Sends the page to the bar window as "kovi://flowbar/pullup"; no status, no change of focus.
void show_pullup_list(const RecordActionServices& services, const PullUpTarget& request);

}  // namespace nuvra
