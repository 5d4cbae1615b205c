#include "platform/linux/secret_service_credential_store.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/text/utf8.h"

namespace nuvra {

namespace {

struct SchemaUnref {
  void operator()(SecretSchema* schema) const { secret_schema_unref(schema); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

// One schema for every secret of the program. Its name is stored with each item and matched by every
// lookup, so items of other programs with the same two attributes are never touched.
const SecretSchema* credential_schema() {
  static const std::unique_ptr<SecretSchema, SchemaUnref> schema(
      secret_schema_new("com.nuvra.nuvra.Credential", SECRET_SCHEMA_NONE, "service",
                        SECRET_SCHEMA_ATTRIBUTE_STRING, "user", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
  return schema.get();
}

CredentialError error_of(CredentialError::Kind kind, std::string_view what) {
  return CredentialError{kind, "Secret Service: " + std::string(what)};
}

// Whether the request never reached a Secret Service: the bus is gone, nobody owns the service's name
// on it, or starting the service on demand failed. Anything else was answered by the service.
bool is_unreachable(const GError& error) {
  if (error.domain == G_DBUS_ERROR) {
    switch (error.code) {
      case G_DBUS_ERROR_SERVICE_UNKNOWN:
      case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
      case G_DBUS_ERROR_NO_SERVER:
      case G_DBUS_ERROR_DISCONNECTED:
      case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
      case G_DBUS_ERROR_SPAWN_FORK_FAILED:
      case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
      case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
      case G_DBUS_ERROR_SPAWN_FAILED:
      case G_DBUS_ERROR_SPAWN_SETUP_FAILED:
      case G_DBUS_ERROR_SPAWN_CONFIG_INVALID:
      case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
      case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
      case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
      case G_DBUS_ERROR_SPAWN_FILE_INVALID:
      case G_DBUS_ERROR_SPAWN_NO_MEMORY: return true;
      default: return false;
    }
  }
  if (error.domain == G_IO_ERROR) {
    switch (error.code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_NOT_CONNECTED:
      case G_IO_ERROR_CLOSED:
      case G_IO_ERROR_BROKEN_PIPE:  // also G_IO_ERROR_CONNECTION_CLOSED
        return true;
      default: return false;
    }
  }
  return false;
}

CredentialError error_from(const GError* error) {
  if (error == nullptr) return error_of(CredentialError::Kind::Failed, "the request failed without a reason");
  return error_of(is_unreachable(*error) ? CredentialError::Kind::Unreachable : CredentialError::Kind::Failed,
                  error->message);
}

// The session bus is asked for first, so that every way of not having one (no address, no X display
// to autolaunch one with, a bus that refuses us) is Unreachable whatever GLib calls the error. The
// connection is the process's shared one, which libsecret then uses as well.
std::optional<CredentialError> session_bus_problem() {
  GError* raw_error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error);
  const OwnedError error(raw_error);
  if (bus == nullptr) {
    return error_of(CredentialError::Kind::Unreachable,
                    "no session bus: " + std::string(error ? error->message : "no reason given"));
  }
  const bool closed = g_dbus_connection_is_closed(bus);
  g_object_unref(bus);
  if (closed) return error_of(CredentialError::Kind::Unreachable, "the session bus connection is closed");
  return std::nullopt;
}

// The attributes are handed to libsecret as C strings, which must be whole UTF-8 text.
std::optional<CredentialError> address_problem(const CredentialAddress& address) {
  for (const std::string* part : {&address.service, &address.user}) {
    if (part->empty() || part->find('\0') != std::string::npos || !is_well_formed_utf8(*part))
      return error_of(CredentialError::Kind::Failed,
                      "a credential's service and user must be non-empty UTF-8 text");
  }
  return std::nullopt;
}

std::optional<CredentialError> request_problem(const CredentialAddress& address) {
  if (auto problem = address_problem(address)) return problem;
  return session_bus_problem();
}

// Why a lookup brought no value back, or a clear removed nothing. Both answer that way, without an
// error, when no item matches and also when the matching item stayed locked (its keyring was locked
// and the unlock prompt was dismissed or could not be shown). Only the first is NotFound: a locked
// secret is still there, and taking it for absent would let the data it protects be thrown away as if
// its key were lost, or report a key as deleted that the next start still finds. A search that does
// not unlock lists locked items as well.
CredentialError missing_item_error(const CredentialAddress& address) {
  GError* raw_error = nullptr;
  GList* const items =
      secret_password_search_sync(credential_schema(), SECRET_SEARCH_NONE, nullptr, &raw_error, "service",
                                  address.service.c_str(), "user", address.user.c_str(), nullptr);
  const OwnedError error(raw_error);
  const bool found = items != nullptr;
  g_list_free_full(items, g_object_unref);
  if (error) return error_from(error.get());
  if (found) return error_of(CredentialError::Kind::Failed, "the keyring that holds the secret is locked");
  return error_of(CredentialError::Kind::NotFound, "no such secret");
}

}  // namespace

std::expected<std::string, CredentialError> SecretServiceCredentialStore::read_secret(
    const CredentialAddress& address) {
  if (auto problem = request_problem(address)) return std::unexpected(std::move(*problem));
  GError* raw_error = nullptr;
  const std::unique_ptr<SecretValue, ValueUnref> value(
      secret_password_lookup_binary_sync(credential_schema(), nullptr, &raw_error, "service",
                                         address.service.c_str(), "user", address.user.c_str(), nullptr));
  const OwnedError error(raw_error);
  if (error) return std::unexpected(error_from(error.get()));
  if (!value) return std::unexpected(missing_item_error(address));
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  return std::string(bytes, length);
}

std::expected<void, CredentialError> SecretServiceCredentialStore::write_secret(
    const CredentialAddress& address, std::string_view secret) {
  if (!is_well_formed_utf8(secret))
    return std::unexpected(error_of(CredentialError::Kind::Failed, "the secret is not UTF-8 text"));
  if (auto problem = request_problem(address)) return std::unexpected(std::move(*problem));
  const std::unique_ptr<SecretValue, ValueUnref> value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  const std::string label = "Nuvra " + address.user;
  GError* raw_error = nullptr;
  // Storing under attributes that an item already has replaces that item's secret.
  const gboolean stored = secret_password_store_binary_sync(
      credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &raw_error,
      "service", address.service.c_str(), "user", address.user.c_str(), nullptr);
  const OwnedError error(raw_error);
  if (!stored) return std::unexpected(error_from(error.get()));
  return {};
}

std::expected<void, CredentialError> SecretServiceCredentialStore::delete_secret(
    const CredentialAddress& address) {
  if (auto problem = request_problem(address)) return std::unexpected(std::move(*problem));
  GError* raw_error = nullptr;
  const gboolean removed =
      secret_password_clear_sync(credential_schema(), nullptr, &raw_error, "service", address.service.c_str(),
                                 "user", address.user.c_str(), nullptr);
  const OwnedError error(raw_error);
  if (error) return std::unexpected(error_from(error.get()));
  if (!removed) return std::unexpected(missing_item_error(address));
  return {};
}

}  // namespace nuvra
