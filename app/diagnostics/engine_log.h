#pragma once

#include <string_view>

namespace nuvra {

// One line of the dictation engine's log on standard error: "[kovi:win] " and the line.
void write_engine_log_line(std::string_view line);

}  // namespace nuvra
