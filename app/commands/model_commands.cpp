/*
 * Turns the hub's model calls into requests to the ModelDownloader and answers in JSON. The two
 * calls that name a model share read_kind_argument and return its error before reaching the
 * downloader. The calls that start downloads answer a plain null, so a page learns the state from
 * get_download_status_command.
 */
#include "app/commands/model_commands.h"

#include <array>

#include "core/json/json_enum.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

constexpr std::string_view null_answer = "null";

[[nodiscard]] std::expected<ModelKind, JsonError> read_kind_argument(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const ModelKind kind = fields.required("kind", read_enum(model_kind_json_names));
  // finish yields the kind only if the read succeeded, so the local value must not be used without
  // it.
  return fields.finish(kind);
}

}  // namespace

std::string get_download_status_command(const ModelDownloader& downloader) {
  return model_download_statuses_json(downloader.list_model_status());
}

std::expected<std::string, JsonError> download_model_command(ModelDownloader& downloader,
                                                             const JsonNode& arguments) {
  const auto kind = read_kind_argument(arguments);
  if (!kind) return std::unexpected(kind.error());
  // start_model_downloads takes a list, so the one kind is wrapped in an array of one.
  const std::array kinds{*kind};
  downloader.start_model_downloads(kinds);
  return std::string(null_answer);
}

std::expected<std::string, JsonError> force_redownload_model_command(ModelDownloader& downloader,
                                                                     const JsonNode& arguments) {
  const auto kind = read_kind_argument(arguments);
  if (!kind) return std::unexpected(kind.error());
  downloader.force_redownload_model(*kind);
  return std::string(null_answer);
}

std::string start_onboarding_downloads_command(ModelDownloader& downloader) {
  static constexpr std::array kinds{ModelKind::AsrSmall, ModelKind::CleanupHalf, ModelKind::AsrBase};
  downloader.start_model_downloads(kinds);
  return std::string(null_answer);
}

}  // namespace nuvra
