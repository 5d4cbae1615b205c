#include "app/actions/cards/whatsapp_card.h"

#include <vector>

#include "app/actions/action_status.h"
#include "app/actions/cards/card_flow.h"
#include "app/actions/cards/link_description.h"
#include "app/actions/cards/whatsapp_links.h"
#include "app/dictation/flowbar_events.h"
#include "app/records/contact_records.h"
#include "app/records/session_records.h"
#include "core/runtime/log_line.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"
#include "platform/shell_target.h"

namespace nuvra {
namespace {

void show_message(const CardServices& services, std::string_view message, std::string to_name,
                  std::string to_phone) {
  PendingWhatsapp card{std::move(to_name), std::move(to_phone), std::string(trim_white_space(message)), 0};
  card.body_cursor = utf16_length(card.body);
  show_whatsapp_confirm(services, std::move(card));
}

// Whether the text names a contact at all, phone number or not: then the missing number is the
// reason no card opened.
bool names_any_contact(StoreHandle<ContactStore>& contacts, std::string_view text) {
  const std::optional<std::vector<ContactEntry>> entries = snapshot_contacts(contacts);
  if (!entries) return false;
  return match_contact_mention(*entries, text) || find_contact_by_name(*entries, trim_white_space(text));
}

// A failed hand-over the user can correct: logged (with the link described, never written out), on
// the bar, the card back.
std::unexpected<std::string> fail_delivery(const CardServices& services, PendingWhatsapp card,
                                           std::string failure, std::string_view link) {
  write_log_line(services.log, "[kovi] whatsapp delivery failed: " + with_link_described(failure, link));
  emit_status_pair(services.windows, "Error: " + failure, false);
  put_card_back(services, services.cards.whatsapp, std::move(card), services.cards.open.whatsapp);
  return std::unexpected(std::move(failure));
}

}  // namespace

void execute_blank_whatsapp(const CardServices& services, std::string_view text) {
  show_message(services, text, std::string(), std::string());
}

void execute_blank_whatsapp_to(const CardServices& services, std::string_view text) {
  if (std::optional<ContactMention> match = find_contact_for_whatsapp(services.records.contacts, text)) {
    show_message(services, match->message, std::move(match->contact.name),
                 match->contact.phone.value_or(std::string()));
    return;
  }
  const std::string_view reason =
      names_any_contact(services.records.contacts, text)
          ? in_language(services.spanish, "That contact doesn't have a WhatsApp number saved",
                        "Ese contacto no tiene un número de WhatsApp guardado")
          : in_language(services.spanish, "Error: Couldn't find that contact",
                        "Error: no se encontró ese contacto");
  emit_status_pair(services.windows, reason, false);
}

std::optional<ContactMention> find_contact_for_whatsapp(StoreHandle<ContactStore>& contacts,
                                                        std::string_view text) {
  const std::optional<std::vector<ContactEntry>> entries = snapshot_contacts(contacts);
  if (!entries) return std::nullopt;
  if (auto mention = match_contact_mention_with_phone(*entries, text)) return mention;
  std::optional<ContactEntry> named = find_contact_by_name(*entries, trim_white_space(text));
  if (!named || !named->phone) return std::nullopt;
  return ContactMention{std::move(*named), std::string()};
}

void show_whatsapp_confirm(const CardServices& services, PendingWhatsapp card) {
  services.cards.whatsapp.put(card);
  record_whatsapp_drafted(services.records.stats, services.clock);
  services.cards.open.whatsapp.exchange(true);
  present_card(services, [&](EventSink& windows) { emit_flowbar_whatsapp_confirm(windows, card); });
}

std::expected<void, std::string> open_whatsapp_link(const CardServices& services, std::string_view link) {
  const std::optional<ShellTargetKind> kind = shell_target_kind(link);
  const bool app_link = link.starts_with("whatsapp:");
  if (app_link && !services.shell.has_whatsapp_handler())
    return std::unexpected(std::string("no handler registered for whatsapp: links"));
  // Only the two WhatsApp links ever reach the shell from here.
  const bool expected_kind = kind == (app_link ? ShellTargetKind::WhatsappLink : ShellTargetKind::WebPage);
  if (!expected_kind || !services.shell.shell_open(link))
    return std::unexpected("could not open " + std::string(link));
  return {};
}

std::expected<void, std::string> confirm_pending_whatsapp(const CardServices& services,
                                                          std::string_view to_phone, std::string_view body) {
  std::optional<PendingWhatsapp> card =
      take_card_to_confirm(services, services.cards.whatsapp, &services.cards.open.whatsapp);
  if (!card) {
    return std::unexpected(std::string(
        in_language(services.spanish, "Nothing staged to send", "No hay nada preparado para enviar")));
  }

  const std::string_view phone = trim_white_space(to_phone);
  if (phone.empty()) {
    put_card_back(services, services.cards.whatsapp, std::move(*card), services.cards.open.whatsapp);
    return std::unexpected(std::string(in_language(services.spanish, "Enter a phone number first",
                                                   "Ingresa un número de teléfono primero")));
  }
  const std::string digits = phone_number_digits(phone);
  if (digits.empty()) {
    return fail_delivery(
        services, std::move(*card),
        std::string(in_language(services.spanish, "no phone number", "no hay número de teléfono")),
        std::string_view());
  }

  // The message as the user left it, untrimmed.
  if (!open_whatsapp_link(services, whatsapp_app_link(digits, body))) {
    const std::string web_link = whatsapp_web_link(digits, body);
    if (auto opened = open_whatsapp_link(services, web_link); !opened)
      return fail_delivery(services, std::move(*card), std::move(opened.error()), web_link);
  }
  emit_status_pair(services.windows,
                   in_language(services.spanish, "Opened in WhatsApp — press Enter to send",
                               "Abierto en WhatsApp — presiona Enter para enviar"),
                   true);
  return {};
}

bool discard_pending_whatsapp(const CardServices& services) {
  return discard_card(services, services.cards.whatsapp, &services.cards.open.whatsapp);
}

}  // namespace nuvra
