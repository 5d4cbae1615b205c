/*
 * Converts the record of the last month dealt with to and from a JSON object with one key. Opening
 * and saving pass the path to the generic store code along with a descriptor that names the
 * default, writing and reading functions defined here.
 */
#include "core/records/usage_insights_store.h"

#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

[[nodiscard]] std::expected<UsageInsightsState, JsonError> read_usage_insights_state(const JsonNode& node) {
  JsonRecordReader fields(node);
  UsageInsightsState state;
  state.last_sent_month = fields.optional("last_sent_month", read_string);
  return fields.finish(std::move(state));
}

}  // namespace

UsageInsightsState default_usage_insights_state() { return {}; }

std::expected<std::string, JsonError> serialize_usage_insights_state(const UsageInsightsState& state) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // The key is written even when there is no month, and the optional read above takes the null
  // back as none, so the default state survives a round trip.
  json["last_sent_month"] = json_or_null(state.last_sent_month);
  return write_json_pretty(json);
}

std::expected<UsageInsightsState, JsonError> deserialize_usage_insights_state(std::string_view text) {
  return read_json_text(text, read_usage_insights_state);
}

UsageInsightsState open_usage_insights_store(const std::filesystem::path& path) {
  return open_json_store(usage_insights_store, path);
}

std::expected<void, StoreError> save_usage_insights_store(const UsageInsightsState& state,
                                                          const std::filesystem::path& path) {
  return save_json_store(usage_insights_store, state, path);
}

}  // namespace nuvra
