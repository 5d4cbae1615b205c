#pragma once

#include <cstdint>
#include <string_view>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The reminder card: the time read out of a spoken or typed reminder, shown in the bar with the rest
// of the text, and added as a task with that due time on confirm. The card has no open flag and is
// never put back: a refused confirm ends it.

// The reminder command: `now` in Unix seconds, `tz_offset_minutes` the hub's offset (minutes that,
// added to local time, give UTC). "Error: Couldn't catch a time — try again" when the text holds no
// time; the card pending before stays then.
void execute_add_reminder(const CardServices& services, std::string_view text, std::uint64_t now,
                          std::int32_t tz_offset_minutes);

// confirm_pending_reminder with the bar's (possibly edited) text and due time, used as sent: a new
// open task with the trimmed text, due then, saved (a failed save keeps it in memory), then a pass of
// the reminder watcher, so a time already past shows at once. False with no card pending, a blank
// text, or the tasks store not open.
[[nodiscard]] bool confirm_pending_reminder(const CardServices& services, std::string_view text,
                                            std::uint64_t due_ts);

// discard_pending_reminder: whether a card was pending.
bool discard_pending_reminder(const CardServices& services);

}  // namespace nuvra
