#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace nuvra {

// How a later launch reaches the copy of the program that already runs with the same data folder:
// over a channel in the data folder that only the user running both can use ("instance.sock",
// file_names.h). The one request is to show the hub.

// The running copy's end. It answers until it is destroyed; a copy that is ending destroys it first,
// so that a launch from then on waits for the data folder's lock instead.
class RunningCopyListener {
 public:
  virtual ~RunningCopyListener() = default;
};

// Listens in `data_folder`, replacing what a copy that ended left there: call it only while holding the
// data folder's lock. `show_hub` runs on the listener's own thread for each request of the same user.
[[nodiscard]] std::expected<std::unique_ptr<RunningCopyListener>, std::string> listen_for_later_copies(
    const std::filesystem::path& data_folder, std::function<void()> show_hub);

// Asks the copy listening in `data_folder` to show its hub: true when a copy of the same user answered
// that it did; false when none listens, or none answered within two seconds.
bool ask_running_copy_to_show_hub(const std::filesystem::path& data_folder);

}  // namespace nuvra
