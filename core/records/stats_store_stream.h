#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/records/stats_store.h"

namespace nuvra {

// The stats store's JSON form without a document in between. The history only grows and is
// rewritten at every dictation, and building a document tree for tens of thousands of sessions
// costs several times what writing or reading the text itself does.

// The store's stored text, byte for byte what write_json_pretty makes of it.
std::string write_stats_store_json(const StatsStore& store);

// The store, read straight from the text when it holds nothing but the store's own keys, each once,
// with values of the stored kinds, in the plain JSON the writer makes. Anything else (an unknown
// key, a repeated one, a value of another kind, a surrogate escape, a number with a fraction, text
// that is not JSON) gives none, and the caller reads the text with the strict document reader
// (deserialize_stats_store_document), which decides and words the error. So this never accepts a
// text the strict reader refuses, and what it accepts reads as the strict reader would read it.
std::optional<StatsStore> read_stats_store_json_directly(std::string_view text);

}  // namespace nuvra
