#pragma once

#include <string_view>

#include "core/dictation/flowbar_payloads.h"
#include "platform/shell.h"

namespace nuvra {

// Starts the installed application the user names, found in the desktop's list of applications by
// the name exactly as spoken. Answers the status for the caller to show (not sticky): "Opened" and
// the name, or, when nothing matched or it would not start, that no app of that name was found
// (the reason is neither shown nor logged).
FlowbarStatus execute_open_app(Shell& shell, bool spanish, std::string_view name);

}  // namespace nuvra
