#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_dialogs.h"

namespace nuvra::test {

// File dialogs that show nothing: each call takes the next answer the test queued (none, the user
// closing the dialog, when the queue is empty) and is kept as one line: "open", "open Documents
// pdf,png", "save recording.wav", "folder".
class FakeFileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> choose_file_to_open(std::optional<FileDialogFilter> filter) override {
    std::string request = "open";
    if (filter) {
      request += " " + filter->name + " ";
      for (std::size_t index = 0; index < filter->extensions.size(); ++index) {
        request += (index == 0 ? "" : ",") + filter->extensions[index];
      }
    }
    return answer(std::move(request));
  }

  std::optional<std::filesystem::path> choose_file_to_save(std::string_view default_name) override {
    return answer("save " + std::string(default_name));
  }

  std::optional<std::filesystem::path> choose_folder() override { return answer("folder"); }

  // The next dialog's choice; none is the user cancelling it.
  void queue_choice(std::optional<std::filesystem::path> choice) {
    const std::scoped_lock lock(mutex_);
    choices_.push_back({std::move(choice), false});
  }

  // The next dialog breaks down: it throws, as a toolkit's failure deep inside it would.
  void queue_breakdown() {
    const std::scoped_lock lock(mutex_);
    choices_.push_back({std::nullopt, true});
  }

  std::vector<std::string> requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
  }

 private:
  std::optional<std::filesystem::path> answer(std::string request) {
    const std::scoped_lock lock(mutex_);
    requests_.push_back(std::move(request));
    if (choices_.empty()) return std::nullopt;
    Answer next = std::move(choices_.front());
    choices_.pop_front();
    if (next.breaks_down) throw std::runtime_error("the file dialog broke down");
    return std::move(next.choice);
  }

  struct Answer {
    std::optional<std::filesystem::path> choice;
    bool breaks_down = false;
  };

  mutable std::mutex mutex_;
  std::deque<Answer> choices_;
  std::vector<std::string> requests_;
};

}  // namespace nuvra::test
