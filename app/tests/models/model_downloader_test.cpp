/*
 * Checks what the downloader decides from its own folder, catalogue and claims: the listed
 * statuses, integrity checks, refused claims, refused command arguments and the errors that end a
 * download before its first attempt. The fixture's services() joins a temporary data folder to
 * recording fakes; tests that need exact logs or events for each case swap in their own. Only one
 * test goes past these decisions, to examine how a shipped copy is opened while it is being read.
 */
#include "app/models/model_downloader.h"

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/commands/model_commands.h"
#include "app/tests/models/test_model_catalogue.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/storage/file_names.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/open_descriptors.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::CapturedLog;
using test::FakeClock;
using test::RecordingEventSink;
using test::TemporaryFolder;
using test::TestModelFiles;
using test::write_bytes;

// The downloader without a network: every path here is decided before any request, and the catalogue's
// addresses lead nowhere.
class ModelDownloaderTest : public ::testing::Test {
 protected:
  // The resource folder is an error here, so no shipped copy can be found unless a test replaces
  // the function.
  ModelDownloaderServices services(const ModelCatalogue& catalogue) {
    return {.catalogue = catalogue,
            .data_folder = data.path(),
            .resource_folder =
                [] { return std::expected<std::filesystem::path, std::string>(std::unexpected("none")); },
            .events = &events,
            .clock = clock,
            .on_installed = [this] { ++installs; },
            .files = files,
            .log = log.file()};
  }
  // Writes the bytes straight to the model's place without the downloader, so no claim, event or
  // installation count results.
  void install(const ModelCatalogue& catalogue, ModelKind kind, std::string_view bytes) {
    write_bytes(models_folder(data.path()) / model_catalogue_entry(catalogue, kind).file_name, bytes);
  }

  TemporaryFolder data;
  FakeClock clock;
  RecordingEventSink events;
  CapturedLog log;
  test::FailingFileOperations files;
  // No test in this fixture completes an installation, so a plain int is enough where the loopback
  // tests need an atomic.
  int installs = 0;
  const TestModelFiles model_files = TestModelFiles::make(100);
  // Given no sizes, the catalogue has its own: the base row reports a total of 1000 in the last
  // test, which is not taken from the 100 passed above.
  const ModelCatalogue catalogue = test::test_model_catalogue("https://127.0.0.1:9", model_files);
};

TEST_F(ModelDownloaderTest, ListsTheCatalogueBeforeAnyActivity) {
  // Uses the real catalogue, not the test's, so a change to a file name, a size, a kind's name or
  // the order of the rows shows up here.
  ModelDownloader downloader(services(model_catalogue()));

  EXPECT_EQ(
      get_download_status_command(downloader),
      R"([{"kind":"asr_base","filename":"ggml-base.bin","exists":false,"downloading":false,)"
      R"("bytes_downloaded":0,"total_bytes":148000000,"error":null,"corrupted":false},)"
      R"({"kind":"asr_small","filename":"ggml-small.bin","exists":false,"downloading":false,)"
      R"("bytes_downloaded":0,"total_bytes":465000000,"error":null,"corrupted":false},)"
      R"({"kind":"cleanup_half","filename":"qwen3-0.6b-instruct-q4_k_m.gguf","exists":false,)"
      R"("downloading":false,"bytes_downloaded":0,"total_bytes":484220320,"error":null,"corrupted":false}])");
  EXPECT_TRUE(events.events().empty());
}

TEST_F(ModelDownloaderTest, VerifyAnswersWhetherTheInstalledFileIsUsableAndRecordsIt) {
  ModelCatalogue upper_case_pins = catalogue;
  for (auto& row : upper_case_pins) {
    for (char& c : row.sha256) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  }
  // usable is the answer expected from the check, and the corrupted flag must be its opposite. A
  // missing file counts as usable: there is nothing damaged to report, and its absence shows in
  // exists instead.
  struct Case {
    const char* name;
    const ModelCatalogue& catalogue;
    std::optional<std::string> installed;  // none: missing; "/": a folder in its place
    bool usable;
  };
  const Case cases[] = {
      {"missing", catalogue, std::nullopt, true},
      {"matching", catalogue, model_files.of(ModelKind::AsrSmall), true},
      {"matching a pin in capitals", upper_case_pins, model_files.of(ModelKind::AsrSmall), true},
      {"damaged", catalogue, model_files.of(ModelKind::AsrSmall) + "x", false},
      {"unreadable", catalogue, "/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    CapturedLog case_log;
    RecordingEventSink case_events;
    auto case_services = services(c.catalogue);
    case_services.data_folder = folder.path();
    case_services.events = &case_events;
    case_services.log = case_log.file();
    ModelDownloader downloader(case_services);
    const auto path = downloader.installed_path(ModelKind::AsrSmall);
    // An empty optional never equals a string, so the missing case falls through both branches and
    // nothing is created.
    if (c.installed == "/") {
      std::filesystem::create_directories(path);
    } else if (c.installed) {
      write_bytes(path, *c.installed);
    }

    EXPECT_EQ(downloader.verify_model_file(ModelKind::AsrSmall), c.usable);

    const ModelDownloadStatus status = downloader.list_model_status()[1];
    EXPECT_EQ(status.corrupted, !c.usable);
    // The check sends exactly one event, even for a good or missing file, and it carries the same
    // status that is listed afterwards.
    EXPECT_EQ(case_events.events(), (std::vector<test::RecordedEvent>{{"main", "kovi://hub/download-progress",
                                                                       model_download_status_json(status)}}));
    EXPECT_EQ(case_log.text(), c.usable ? "" : "[kovi] downloader: small.bin failed its integrity check\n");
  }

  // Before the application handle is published nothing is sent.
  auto quiet = services(catalogue);
  // The check must still answer and record its finding when there is nowhere to send it.
  quiet.events = nullptr;
  ModelDownloader downloader(quiet);
  EXPECT_TRUE(downloader.verify_model_file(ModelKind::AsrBase));
  EXPECT_FALSE(downloader.list_model_status()[0].corrupted);
}

TEST_F(ModelDownloaderTest, AnInstalledModelIsDownloadedAgainOnlyWhenForcedAndStaysInPlace) {
  install(catalogue, ModelKind::AsrBase, model_files.of(ModelKind::AsrBase));
  ModelDownloader downloader(services(catalogue));
  const auto arguments = parse_strict_json(R"({"kind":"asr_base"})");

  // The command answers null although it starts nothing; the caller learns of an installed model
  // from its status, not from this answer.
  EXPECT_EQ(download_model_command(downloader, JsonNode(*arguments)), "null");
  downloader.wait_for_downloads();
  EXPECT_TRUE(events.events().empty());
  EXPECT_FALSE(downloader.list_model_status()[0].downloading);
  // Refused because the file is installed, not because of a claim left over from the command: the
  // line above has shown that none is running.
  EXPECT_FALSE(downloader.claim_model_download(ModelKind::AsrBase, false));

  // Only the claim is taken and no download follows, so the checks below see exactly what a claim
  // changes: downloading is set, and the file keeps its bytes.
  ASSERT_TRUE(downloader.claim_model_download(ModelKind::AsrBase, true));
  const ModelDownloadStatus status = downloader.list_model_status()[0];
  EXPECT_TRUE(status.exists);
  EXPECT_TRUE(status.downloading);
  EXPECT_EQ(test::read_bytes(downloader.installed_path(ModelKind::AsrBase)),
            model_files.of(ModelKind::AsrBase));
  // Force gets past an installed file, but not past a claim that is already held.
  EXPECT_FALSE(downloader.claim_model_download(ModelKind::AsrBase, true));
  EXPECT_EQ(installs, 0);
}

// Copying a shipped model takes a while, and programs started meanwhile must not inherit the copy's
// source.
TEST_F(ModelDownloaderTest, TheShippedCopyIsReadThroughADescriptorStartedProgramsDoNotInherit) {
  TemporaryFolder resources;
  std::filesystem::create_directories(models_folder(resources.path()));
  // A FIFO in place of the model keeps the reader waiting for data as long as the writer is open.
  // That holds the copy in the middle of its read, long enough to examine its descriptor.
  test::ReaderHeldFifo shipped(models_folder(resources.path()) / "small.bin");
  auto with_resources = services(catalogue);
  with_resources.resource_folder = [&] {
    return std::expected<std::filesystem::path, std::string>(resources.path());
  };
  ModelDownloader downloader(with_resources);
  ASSERT_TRUE(downloader.claim_model_download(ModelKind::AsrSmall, false));

  // On its own thread, because the read blocks until the test writes to the FIFO or closes it.
  auto installing =
      std::async(std::launch::async, [&] { downloader.download_model_file(ModelKind::AsrSmall); });
  ASSERT_TRUE(shipped.wait_for_reader());
  shipped.write("part of a model");
  // Must be taken before the writer closes: after that the reader meets the end of its input and
  // lets go of the descriptor.
  const auto readers = shipped.reader_descriptors();
  shipped.close_writer();
  // Closing the writer comes first, or this would wait for a read that does not end. The few bytes
  // written do not match the pin, so the copy fails and the download ends in the ordinary way.
  installing.get();

  ASSERT_EQ(readers.size(), 1u);
  // A descriptor with close-on-exec set is closed when a started program replaces the process
  // image, so that program cannot keep the model open.
  EXPECT_TRUE(readers[0].close_on_exec);
  EXPECT_TRUE(log.text().starts_with("[kovi] downloader: small.bin bundled copy failed")) << log.text();
}

TEST_F(ModelDownloaderTest, TheModelCommandsRefuseAKindTheyDoNotKnowAndStartNothing) {
  ModelDownloader downloader(services(catalogue));
  struct Case {
    const char* arguments;
    JsonErrorKind error;
  };
  // Names are matched with their case, so ASR_BASE is as unknown as asr_large. A number in place
  // of the name and an array in place of the object are both errors of type.
  const Case cases[] = {
      {R"({})", JsonErrorKind::MissingField},
      {R"({"kind":"asr_large"})", JsonErrorKind::UnknownName},
      {R"({"kind":"ASR_BASE"})", JsonErrorKind::UnknownName},
      {R"({"kind":1})", JsonErrorKind::WrongType},
      {R"(["asr_base"])", JsonErrorKind::WrongType},
  };
  for (const Case& c : cases) {
    const auto arguments = parse_strict_json(c.arguments);
    // All the arguments are valid JSON, so each refusal comes from the command and not from the
    // parser.
    ASSERT_TRUE(arguments.has_value());
    const auto download = download_model_command(downloader, JsonNode(*arguments));
    const auto force = force_redownload_model_command(downloader, JsonNode(*arguments));
    // Asserted before error() is read, because calling it on a result that holds a value is
    // undefined.
    ASSERT_FALSE(download.has_value()) << c.arguments;
    ASSERT_FALSE(force.has_value()) << c.arguments;
    EXPECT_EQ(download.error().kind, c.error) << c.arguments;
    EXPECT_EQ(force.error().kind, c.error) << c.arguments;
  }
  // Gives a download started by mistake time to finish and leave its events before the checks.
  downloader.wait_for_downloads();
  for (const auto& status : downloader.list_model_status()) EXPECT_FALSE(status.downloading);
  EXPECT_TRUE(events.events().empty());
}

TEST_F(ModelDownloaderTest, NoAttemptIsMadeWithoutAModelsFolderOrAPin) {
  ModelCatalogue unpinned = catalogue;
  unpinned[0].sha256 = unpinned_model_sha256;
  struct Case {
    const char* name;
    const ModelCatalogue& catalogue;
    test::FailingFileOperations::Step failing;
    std::string error;
    std::string log;
  };
  const Case cases[] = {
      {"models folder not creatable", catalogue, test::FailingFileOperations::Step::CreateFolder,
       "Input/output error", "[kovi] downloader: couldn't create models dir: Input/output error\n"},
      {"no pin", unpinned, test::FailingFileOperations::Step::None,
       "base.bin has no pinned checksum — refusing to install it",
       "[kovi] downloader: base.bin has no pinned checksum — refusing to install it\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    CapturedLog case_log;
    RecordingEventSink case_events;
    test::FailingFileOperations case_files(c.failing);
    // No resource folder is given. The one-line logs expected above show that both refusals come
    // before a shipped copy is looked for, as that search would log a line too.
    ModelDownloaderServices case_services{.catalogue = c.catalogue,
                                          .data_folder = folder.path(),
                                          .events = &case_events,
                                          .clock = clock,
                                          .on_installed = [this] { ++installs; },
                                          .files = case_files,
                                          .log = case_log.file()};
    ModelDownloader downloader(case_services);
    ASSERT_TRUE(downloader.claim_model_download(ModelKind::AsrBase, false));

    downloader.download_model_file(ModelKind::AsrBase);

    const ModelDownloadStatus status = downloader.list_model_status()[0];
    EXPECT_FALSE(status.downloading);
    EXPECT_EQ(status.error, c.error);
    EXPECT_FALSE(status.exists);
    // Just the final event: no transfer began, so there was no progress to report.
    EXPECT_EQ(case_events.events().size(), 1u);
    // ordered_json keeps the keys as they are listed, where plain json would sort them by name and
    // the comparison of texts would fail. dump() without an indent adds no white space.
    EXPECT_EQ(case_events.events().back().payload_json, nlohmann::ordered_json({{"kind", "asr_base"},
                                                                                {"filename", "base.bin"},
                                                                                {"exists", false},
                                                                                {"downloading", false},
                                                                                {"bytes_downloaded", 0},
                                                                                {"total_bytes", 1000},
                                                                                {"error", c.error},
                                                                                {"corrupted", false}})
                                                            .dump());
    EXPECT_EQ(case_log.text(), c.log);
    // Neither error can be cured by trying again, so no wait between attempts is recorded.
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_FALSE(std::filesystem::exists(downloader.installed_path(ModelKind::AsrBase)));
  }
  EXPECT_EQ(installs, 0);
}

}  // namespace
}  // namespace nuvra
