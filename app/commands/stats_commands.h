#pragma once

#include <expected>
#include <string>

#include "app/program/program_state.h"
#include "app/records/statistics_records.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "platform/clock.h"

namespace nuvra {

// The hub's statistics commands (statistics_records.h). Each answers the JSON text of its reply; a
// missing or mistyped argument is the argument error. Both always answer: a store that is not open
// counts zeros.

// The program's stores the statistics read.
StatsSources stats_sources(ProgramState& state);

// `tzOffsetMinutes` signed 32-bit: the summary at the clock's time (stats_summary_json.h).
[[nodiscard]] std::expected<std::string, JsonError> get_stats_command(const StatsSources& sources,
                                                                      const Clock& clock,
                                                                      const JsonNode& arguments);
// `year` signed 32-bit, `month` unsigned 32-bit (not checked further: month 13 answers zero counts and
// echoes 13), `tzOffsetMinutes`: the month's figures.
[[nodiscard]] std::expected<std::string, JsonError> get_monthly_stats_command(const StatsSources& sources,
                                                                              const JsonNode& arguments);

}  // namespace nuvra
