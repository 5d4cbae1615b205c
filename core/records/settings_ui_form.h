#pragma once

#include <expected>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"

namespace nuvra {

// The hub's whole settings record, as set_settings receives it. The rules are those of the stored
// form (settings.h): every key of the record may be given, an absent one takes the value of
// default_settings() except cleanup_mode and cleanup_level, which must be there; language also takes
// null (spanish); keys the record does not know are skipped with their values; enumerated values are
// their JSON names exactly, letter case included; nothing is trimmed. There is no merge with the
// current record. The hub shows the rejection's text, so the error's `message` is the whole inner
// text of the rejection, in the words the hub has always received:
//
//   missing field `cleanup_level`
//   unknown variant `Fn`, expected one of `fn`, `right_shift`, `left_shift`, `left_control`
//   unknown variant `Raw`, expected `raw` or `local`
//   invalid type: integer `3`, expected a string
//
// A value of the wrong form anywhere is reported before an absent required key; `path` names the key
// ("" for a value that is no object). The answer to get_settings is settings_ui_json (settings.h).
[[nodiscard]] std::expected<Settings, JsonError> read_settings_ui_form(const JsonNode& node);

}  // namespace nuvra
