#pragma once

#include <optional>
#include <string_view>

#include "app/actions/transforms/transform_action_services.h"
#include "core/records/stats_store.h"

namespace nuvra {

// The local model's rewrites of text: a list, a summary, action items, an e-mail, a translation. The
// model's answer is always given its layout markers as line breaks before anyone sees it. A failure
// shows one status on the bar and changes nothing.

// The bar's summary heading of a transform kind: "List", "Summary", "Action items", "Email", "Reply",
// "Translate" (both translations), or the Spanish ones.
std::string_view transform_summary_heading(TransformKind kind, bool spanish);

// Rewrites the text selected in the user's application and shows the result as the bar's summary
// card; the transform goes into the dictation history (when the statistics store is open) with the
// selection, the result and the application it came from.
void execute_transform_selection(const TransformActionServices& services, TransformKind kind,
                                 std::string_view selected_text);

// Rewrites the text dictated in the same utterance, for the pipeline to paste in its place: the
// result with its kind, or nothing after a status on the bar (the cleanup model is not installed, the
// worker is not available or failed), when the pipeline pastes the dictation as it was. Nothing is
// recorded here.
std::optional<TransformOutput> transform_dictated_text(const TransformActionServices& services,
                                                       TransformKind kind, std::string_view text);

}  // namespace nuvra
