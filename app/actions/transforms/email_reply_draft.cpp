/*
 * Drafts a reply to the selected text with the local model and opens it as an e-mail card. The
 * answer gets its layout markers applied once, and that one text feeds both the subject and the
 * composed body, so the two agree. Without a model output the flow ends before a card is built,
 * because rewrite_with_local_model has by then shown its status.
 */
#include "app/actions/transforms/email_reply_draft.h"

#include <optional>
#include <string>
#include <utility>

#include "app/actions/cards/email_body.h"
#include "app/actions/cards/email_card.h"
#include "app/actions/transforms/local_rewrite.h"
#include "app/actions/transforms/reply_subject.h"
#include "core/text_rules/layout_markers.h"

namespace nuvra {
namespace {

constexpr RewriteFailureTexts reply_failure{
    "[kovi] email reply draft failed: ", "Error: couldn't draft the reply",
    "Error: no se pudo redactar la respuesta"};

}  // namespace

void draft_email_reply(const TransformActionServices& transforms, const CardServices& cards,
                       std::string_view selected_text) {
  // The e-mail texts as they were when the user asked, not after the model's run.
  const Settings settings = cards.settings_snapshot ? cards.settings_snapshot() : default_settings();
  const std::optional<std::string> output =
      rewrite_with_local_model(transforms, TransformKind::EmailReply, selected_text, reply_failure);
  if (!output) return;
  const std::string reply = apply_layout_markers(*output);
  const ComposedEmail body = compose_email_with_settings(settings, reply, std::nullopt, cards.spanish);
  show_email_confirm(
      cards, PendingEmail{std::string(), std::string(), reply_subject(reply), body.text, body.body_cursor});
}

}  // namespace nuvra
