/*
 * Takes an e-mail draft from the command to the mail program. Both commands compose a body from
 * the settings and go through show_email_confirm, which fills the slot before the bar shows the
 * card. The confirm empties the slot first and works from the bar's fields, keeping the taken card
 * only to put it back when a step fails. Slot, open flag and bar focus therefore move together:
 * once a card is taken, an exit either restores all three or, on success, leaves them cleared.
 */
#include "app/actions/cards/email_card.h"

#include <string>
#include <vector>

#include "app/actions/action_status.h"
#include "app/actions/cards/card_flow.h"
#include "app/actions/cards/email_body.h"
#include "app/actions/cards/email_link.h"
#include "app/actions/cards/link_description.h"
#include "app/dictation/flowbar_events.h"
#include "app/records/contact_records.h"
#include "app/records/session_records.h"
#include "core/runtime/log_line.h"
#include "core/text/white_space_text.h"
#include "platform/shell_target.h"

namespace nuvra {
namespace {

void show_composed_email(const CardServices& services, std::string_view message,
                         std::optional<ContactEntry> recipient) {
  // A local copy, so the views taken from it while composing stay valid until the body is built.
  const Settings settings = services.settings_snapshot ? services.settings_snapshot() : default_settings();
  std::optional<std::string_view> recipient_name;
  // A view into `recipient`, which is neither moved nor changed before the function ends.
  if (recipient) recipient_name = recipient->name;
  const ComposedEmail body = compose_email_with_settings(settings, message, recipient_name, services.spanish);
  PendingEmail card;
  if (recipient) {
    card.to_name = recipient->name;
    card.to_email = recipient->email.value_or(std::string());
  }
  card.body = body.text;
  card.body_cursor = body.body_cursor;
  show_email_confirm(services, std::move(card));
}

// What went wrong with a confirm the user can retry: the text for the bar, and the same for the log
// with the link described instead of written out.
struct DeliveryFailure {
  std::string text;
  std::string log_text;
};

void fail_delivery(const CardServices& services, PendingEmail card, const DeliveryFailure& failure) {
  write_log_line(services.log, "[kovi] email delivery failed: " + failure.log_text);
  emit_status_pair(services.windows, "Error: " + failure.text, false);
  put_card_back(services, services.cards.email, std::move(card), services.cards.open.email);
}

}  // namespace

void execute_blank_email(const CardServices& services, std::string_view text) {
  show_composed_email(services, text, std::nullopt);
}

void execute_blank_email_to(const CardServices& services, std::string_view text) {
  std::optional<ContactMention> match = find_contact_for_email(services.records.contacts, text);
  if (!match) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Error: Couldn't find that contact",
                                 "Error: no se encontró ese contacto"),
                     false);
    return;
  }
  // Only the contact is moved out; the message is a separate member and can still be viewed during
  // the call.
  show_composed_email(services, match->message, std::move(match->contact));
}

std::optional<ContactMention> find_contact_for_email(StoreHandle<ContactStore>& contacts,
                                                     std::string_view text) {
  const std::optional<std::vector<ContactEntry>> entries = snapshot_contacts(contacts);
  if (!entries) return std::nullopt;
  if (auto mention = match_contact_mention_with_email(*entries, text)) return mention;
  // Reached when no mention matched: the text " Ana " is looked up as "Ana" and gives an empty
  // message. This lookup can return a contact without an address, so the address is checked
  // afterwards.
  std::optional<ContactEntry> named = find_contact_by_name(*entries, trim_white_space(text));
  if (!named || !named->email) return std::nullopt;
  return ContactMention{std::move(*named), std::string()};
}

void show_email_confirm(const CardServices& services, PendingEmail card) {
  // The slot gets a copy because the event below still reads `card`. It is filled before the event
  // goes out, so a confirm sent as soon as the page shows the card finds it.
  services.cards.email.put(card);
  record_email_drafted(services.records.stats, services.clock);
  // Set before the bar is focused: a push-to-talk press that finds no flag set would make the bar
  // non-focusable again.
  services.cards.open.email.exchange(true);
  present_card(services, [&](EventSink& windows) { emit_flowbar_email_confirm(windows, card); });
}

bool confirm_pending_email(const CardServices& services, std::string_view to_email, std::string_view subject,
                           std::string_view body) {
  std::optional<PendingEmail> card =
      take_card_to_confirm(services, services.cards.email, &services.cards.open.email);
  if (!card) return false;

  const std::optional<std::vector<std::string_view>> recipients = split_email_recipients(to_email);
  if (!recipients) {
    // The slot was emptied above, so without this the user could correct the address but the next
    // confirm would find no card pending.
    put_card_back(services, services.cards.email, std::move(*card), services.cards.open.email);
    return false;
  }

  std::string link = mailto_draft_link(*recipients, subject, body);
  // The limit counts encoded bytes: 700 "é" are 1400 bytes of UTF-8 in the body but 4200 in the
  // link, as each byte becomes three characters. A link of exactly 1800 bytes still carries its
  // body.
  const bool body_to_clipboard = link.size() > mailto_link_limit_bytes;
  if (body_to_clipboard) {
    link = mailto_draft_link_without_body(*recipients, subject);
    // Copied before the draft is opened, so a failed copy stops here and no draft appears without
    // its text being available to paste.
    if (auto copied = services.keyboard.set_clipboard_text(body); !copied) {
      const std::string text = "email too long for a draft link, and copying it failed: " +
                               std::string(clipboard_error_text(copied.error()));
      // No link appears in this text, so the bar and the log can share it.
      fail_delivery(services, std::move(*card), {text, text});
      return false;
    }
  }

  // The link is ours from end to end, but only a mail draft may ever reach the shell from here.
  const bool opened =
      shell_target_kind(link) == ShellTargetKind::MailDraft && services.shell.shell_open(link).has_value();
  // False when the link is not recognised as a mail draft, in which case `&&` skips the shell
  // call, and also when the shell reports a failure.
  if (!opened) {
    fail_delivery(services, std::move(*card),
                  {"could not open " + link, "could not open " + link_log_description(link)});
    return false;
  }

  if (body_to_clipboard) {
    write_log_line(services.log,
                   "[kovi:win] email body exceeded the mailto limit — copied to clipboard instead");
  }
  emit_status_pair(services.windows,
                   in_language(services.spanish, "Opened in your mail app", "Abierto en tu app de correo"),
                   true);
  return true;
}

bool discard_pending_email(const CardServices& services) {
  return discard_card(services, services.cards.email, &services.cards.open.email);
}

}  // namespace nuvra
