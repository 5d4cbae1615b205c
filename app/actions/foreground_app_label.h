#pragma once

#include <optional>
#include <string>

#include "platform/foreground_app.h"

namespace nuvra {

// The executable name of the application the user works in, for labelling history records; nothing
// when no window is active or the window is this program's own (its name compared ignoring ASCII
// case). When the program cannot tell its own name, any foreground name is taken.
std::optional<std::string> foreground_app_except_self(ForegroundApp& foreground_app);

}  // namespace nuvra
