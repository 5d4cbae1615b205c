#include "platform/linux/desktop_screen_snip.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace nuvra {
namespace {

// Children of a snip have nothing to say that we keep.
const std::filesystem::path discarded_output = "/dev/null";

// A folder only we can read, for import's file; removed with the snip.
class PrivateFolder {
 public:
  [[nodiscard]] static std::expected<PrivateFolder, std::string> create() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "nuvra-snip-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::string(std::strerror(errno)));
    return PrivateFolder(std::filesystem::path(pattern));
  }
  PrivateFolder(PrivateFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  ~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

bool still_running(ChildProcess& process) { return !process.exit_status(0).has_value(); }

// gnome-screenshot and spectacle copy the region themselves and end.
class ProcessSnipTool final : public SnipTool {
 public:
  explicit ProcessSnipTool(std::unique_ptr<ChildProcess> process) : process_(std::move(process)) {}
  bool is_open() override { return still_running(*process_); }

 private:
  std::unique_ptr<ChildProcess> process_;
};

// import writes the region to a file and ends; xclip then reads the file, puts it on the clipboard and
// leaves a process of its own behind to hand it out. Open until that first xclip process has ended.
class ImportSnipTool final : public SnipTool {
 public:
  ImportSnipTool(ProcessLauncher& launcher, std::filesystem::path xclip, PrivateFolder folder,
                 std::unique_ptr<ChildProcess> import)
      : launcher_(launcher),
        xclip_(std::move(xclip)),
        folder_(std::move(folder)),
        import_(std::move(import)) {}

  bool is_open() override {
    if (handoff_) return still_running(*handoff_);
    if (done_) return false;
    const std::optional<ProcessExit> exit = import_->exit_status(0);
    if (!exit) return true;
    done_ = true;
    // Anything but a clean end (the user pressed a key, the grab failed) leaves no picture to hand on.
    if (exit->exit_code != 0 || !std::filesystem::exists(image_path())) return false;
    auto started = launcher_.launch(ProcessLaunch{
        .executable = xclip_,
        .arguments = {"-selection", "clipboard", "-t", "image/png", "-i", image_path().string()},
        .error_log = discarded_output,
    });
    if (!started) return false;
    handoff_ = std::move(started->process);
    return still_running(*handoff_);
  }

  std::filesystem::path image_path() const { return folder_.path() / "snip.png"; }

 private:
  ProcessLauncher& launcher_;
  std::filesystem::path xclip_;
  PrivateFolder folder_;
  std::unique_ptr<ChildProcess> import_;
  std::unique_ptr<ChildProcess> handoff_;
  bool done_ = false;
};

class DesktopScreenSnip final : public ScreenSnip {
 public:
  DesktopScreenSnip(ProcessLauncher& launcher, ProgramFinder find_program)
      : launcher_(launcher), find_program_(std::move(find_program)) {}

  [[nodiscard]] std::expected<std::unique_ptr<SnipTool>, std::string> start_snip() override {
    // Chosen at every snip: a tool installed while the program runs counts at once.
    const std::optional<SnipCommand> command = choose_snip_command(find_program_);
    if (!command) {
      return std::unexpected(std::string(
          "no screenshot tool is installed (gnome-screenshot, spectacle, or ImageMagick with xclip)"));
    }
    if (!command->clipboard_handoff) {
      auto started = launcher_.launch({.executable = command->executable,
                                       .arguments = command->arguments,
                                       .error_log = discarded_output});
      if (!started) return std::unexpected(command->executable.string() + ": " + started.error());
      return std::make_unique<ProcessSnipTool>(std::move(started->process));
    }
    auto folder = PrivateFolder::create();
    if (!folder) return std::unexpected("cannot make a folder for the screenshot: " + folder.error());
    std::vector<std::string> arguments = command->arguments;
    arguments.push_back((folder->path() / "snip.png").string());
    auto started = launcher_.launch(
        {.executable = command->executable, .arguments = arguments, .error_log = discarded_output});
    if (!started) return std::unexpected(command->executable.string() + ": " + started.error());
    return std::make_unique<ImportSnipTool>(launcher_, *command->clipboard_handoff, std::move(*folder),
                                            std::move(started->process));
  }

 private:
  ProcessLauncher& launcher_;
  ProgramFinder find_program_;
};

}  // namespace

std::optional<std::filesystem::path> find_program_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  return find_program_in_folders(path, name);
}

std::optional<std::filesystem::path> find_program_in_folders(std::string_view folders,
                                                             std::string_view name) {
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty or relative entry ("", ".", "bin") is read from the working folder, which is no place
    // to take a program from.
    if (folder.empty() || folder.front() != '/') continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

std::optional<SnipCommand> choose_snip_command(const ProgramFinder& find_program) {
  if (auto gnome = find_program("gnome-screenshot")) return SnipCommand{*gnome, {"-a", "-c"}, std::nullopt};
  if (auto spectacle = find_program("spectacle"))
    return SnipCommand{*spectacle, {"-r", "-b", "-c"}, std::nullopt};
  auto import = find_program("import");
  auto xclip = find_program("xclip");
  if (import && xclip) return SnipCommand{*import, {}, *xclip};
  return std::nullopt;
}

std::unique_ptr<ScreenSnip> open_desktop_screen_snip(ProcessLauncher& launcher, ProgramFinder find_program) {
  return std::make_unique<DesktopScreenSnip>(launcher, std::move(find_program));
}

}  // namespace nuvra
