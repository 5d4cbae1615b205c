/*
 * Answers the hub's two statistics calls by reading their arguments, handing them with the
 * gathered stores to the computation and serializing the figures. Nothing is computed before the
 * arguments have passed.
 */
#include "app/commands/stats_commands.h"

#include <cstdint>
#include <utility>

#include "app/commands/command_arguments.h"
#include "core/json/json_fields.h"
#include "core/records/stats_summary_json.h"

namespace nuvra {

StatsSources stats_sources(ProgramState& state) {
  // Filled by position, so this list has to follow the order in which StatsSources takes its
  // stores.
  return {state.records.stats, state.records.tasks, state.cloud_history, state.records.notes,
          state.recordings,    state.documents,     state.templates};
}

std::expected<std::string, JsonError> get_stats_command(const StatsSources& sources, const Clock& clock,
                                                        const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::int32_t offset = fields.required("tzOffsetMinutes", read_i32_argument);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // The clock is needed only here: this summary is taken at the present time, while the monthly
  // one gets its period from the arguments.
  return serialize_stats_summary(current_stats_summary(sources, clock, offset));
}

std::expected<std::string, JsonError> get_monthly_stats_command(const StatsSources& sources,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::int32_t year = fields.required("year", read_i32_argument);
  const std::uint32_t month = fields.required("month", read_u32);
  const std::int32_t offset = fields.required("tzOffsetMinutes", read_i32_argument);
  // One check covers all three reads, so year, month and offset must not be used above it.
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return serialize_monthly_stats(compute_monthly_stats(sources, year, month, offset));
}

}  // namespace nuvra
