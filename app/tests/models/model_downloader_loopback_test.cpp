/*
 * Runs the downloader against an HTTP server on the loopback address and checks the installed
 * file, the events sent, the log, the requests made and the waits between attempts. The fixture
 * owns the server, the folders and the recording fakes; a test may replace the server's answer
 * with set_serve, then builds a downloader from services(). Downloads run either on the test's
 * thread, through a claim followed by download_model_file, or in the background through the
 * commands, in which case wait_for_downloads must come before the final checks. Gates hold a
 * response partway so that the state during a transfer can be examined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/commands/model_commands.h"
#include "app/models/model_downloader.h"
#include "app/tests/models/test_model_catalogue.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/storage/file_names.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using test::CapturedLog;
using test::FakeClock;
using test::Gate;
using test::LoopbackHttpServer;
using test::RecordingEventSink;
using test::TemporaryFolder;
using test::TestModelFiles;
using test::write_bytes;

// Serves `body` in pieces of `piece` bytes, announcing its length or (chunked) not.
void serve_in_pieces(httplib::Response& response, const std::string& body, std::size_t piece,
                     bool with_length, std::function<void(std::size_t offset)> before_piece = {}) {
  // The body is captured by reference and httplib calls the provider after the request handler has
  // returned. The string must therefore outlive the whole response, not just the handler.
  const auto provide = [&body, piece, before_piece, with_length](std::size_t offset,
                                                                 httplib::DataSink& sink) {
    // The offset is 0 before the first piece. A callback that waits only when the offset is above
    // 0 thus lets one piece through and holds the rest.
    if (before_piece) before_piece(offset);
    // The last piece may be shorter: 2,500 bytes in pieces of 1,000 go out as 1,000, 1,000 and
    // 500.
    const std::size_t length = std::min(piece, body.size() - offset);
    sink.write(body.data() + offset, length);
    // A body of known length ends by itself; only a chunked one is ended.
    if (!with_length && offset + length == body.size()) sink.done();
    // True tells httplib to carry on; false would abort the response.
    return true;
  };
  if (with_length) {
    // httplib also passes the length still wanted. It is ignored so that the piece size alone
    // decides how the body is split.
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    return provide(offset, sink);
                                  });
  } else {
    response.set_chunked_content_provider("application/octet-stream", provide);
  }
}

class ModelDownloaderLoopback : public ::testing::Test {
 protected:
  ModelDownloaderLoopback()
      : server([this](const httplib::Request& request, httplib::Response& response) {
          // The handler is copied under the lock and called without it. Some handlers wait on a
          // gate, and holding the lock meanwhile would block set_serve and every other request,
          // including the retry in the stalled server test.
          std::function<void(const httplib::Request&, httplib::Response&)> handler;
          {
            std::lock_guard lock(serve_mutex);
            handler = serve;
          }
          // An empty function means that the test set no handler, so the catalogue's own files are
          // served.
          handler ? handler(request, response) : serve_file(request, response);
        }) {}

  // The catalogue's files, each at its own address, with their length.
  void serve_file(const httplib::Request& request, httplib::Response& response) {
    for (const auto& row : catalogue) {
      // Rows are matched by their full address, so a path outside the catalogue gets a 404.
      if (row.download_url == server.base_url() + request.path) {
        response.set_content(files.of(row.kind), "application/octet-stream");
        return;
      }
    }
    response.status = 404;
  }
  void set_serve(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    std::lock_guard lock(serve_mutex);
    serve = std::move(handler);
  }

  // Takes the catalogue as an argument so that a test can pass an altered copy while the server
  // still serves by the fixture's own. The lambdas read the fixture when they are called, not when
  // this is built. The one-second read timeout sets how long the stalled server test really waits.
  ModelDownloaderServices services(const ModelCatalogue& row_source) {
    return {.catalogue = row_source,
            .data_folder = data.path(),
            .resource_folder = [this] { return resource_folder; },
            .events = &events,
            .clock = clock,
            .http_options = {.ca_file = {}, .allow_plain_http = true},
            .connect_timeout = 2s,
            .read_timeout = 1s,
            .on_installed = [this] { ++installs; },
            .files = file_operations,
            .log = log.file()};
  }

  std::filesystem::path installed(ModelKind kind) const {
    return models_folder(data.path()) / model_catalogue_entry(catalogue, kind).file_name;
  }
  std::vector<std::string> requested_paths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }
  // Checks the window and event name of every event on the way, so each test that calls it covers
  // those too. Parsing loses the order of the keys; tests that care about the exact text compare
  // payload_json instead.
  std::vector<nlohmann::json> sent_statuses() const {
    std::vector<nlohmann::json> statuses;
    for (const auto& event : events.events()) {
      EXPECT_EQ(event.window_label, "main");
      EXPECT_EQ(event.event_name, "kovi://hub/download-progress");
      statuses.push_back(nlohmann::json::parse(event.payload_json));
    }
    return statuses;
  }
  // Builds the text expected once a download has ended: no received bytes, and the catalogue's
  // size as the total, whatever length the server announced. It reads the fixture's catalogue, so
  // a test that changes a row's size must build its own text.
  std::string status_json(ModelKind kind, bool exists, std::optional<std::string> error) const {
    const ModelCatalogueEntry& row = model_catalogue_entry(catalogue, kind);
    return model_download_status_json({.kind = kind,
                                       .filename = row.file_name,
                                       .exists = exists,
                                       .downloading = false,
                                       .bytes_downloaded = 0,
                                       .total_bytes = row.size_bytes,
                                       .error = std::move(error),
                                       .corrupted = false});
  }
  // Claims and installs on the test's own thread.
  void download(ModelDownloader& downloader, ModelKind kind) {
    // The claim comes first, as it marks the model as downloading. A failed ASSERT leaves only
    // this helper, so the calling test still runs its own checks.
    ASSERT_TRUE(downloader.claim_model_download(kind, false));
    downloader.download_model_file(kind);
  }

  TemporaryFolder data;
  TemporaryFolder resources;
  // Starts as an error, so tests that do not set it have no shipped copy and go to the network.
  std::expected<std::filesystem::path, std::string> resource_folder{std::unexpected("no resources here")};
  FakeClock clock;
  RecordingEventSink events;
  CapturedLog log;
  test::FailingFileOperations file_operations;
  // Atomic because downloads started through the commands run on another thread than the one that
  // reads the count.
  std::atomic<int> installs = 0;
  const TestModelFiles files = TestModelFiles::make(300'000);
  std::mutex serve_mutex;
  std::function<void(const httplib::Request&, httplib::Response&)> serve;
  // Declared after the mutex and the handler, which its own handler uses, and before the
  // catalogue, which needs its address. Members are built in this order, so moving it would use
  // something not yet constructed.
  LoopbackHttpServer server;
  const ModelCatalogue catalogue = test::test_model_catalogue(server.base_url(), files, files.sizes());
};

TEST_F(ModelDownloaderLoopback, DownloadsWithOrWithoutALengthReportingEachWholePercentOnce) {
  ModelCatalogue capital_pins = catalogue;
  // Only a to f change, as in 'c' - 'a' + 'A' = 'C'; digits stay. The same hash in capitals must
  // still match.
  for (char& c : capital_pins[0].sha256) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  const std::string& file = files.of(ModelKind::AsrBase);
  // The catalogue's size is an estimate; the file may outgrow it a little.
  ModelCatalogue estimated = catalogue;
  // Without a length, percentages are taken from this estimate. For a file of 300,000 bytes the
  // total is 299,000, and both 299,000 and 300,000 received bytes divide down to 100, so going
  // past the estimate adds no further event.
  estimated[0].size_bytes = file.size() - 1'000;
  struct Case {
    const char* name;
    const ModelCatalogue& catalogue;
    bool with_length;
    std::uint64_t total;  // without a length, the catalogue's size
  };
  const Case cases[] = {
      {"with Content-Length", catalogue, true, file.size()},
      {"without Content-Length", estimated, false, file.size() - 1'000},
      {"pinned in capitals", capital_pins, true, file.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An installed model cannot be claimed without force, so the previous case's file has to go
    // first. The log cannot be cleared here, hence the copy of its earlier text.
    std::filesystem::remove_all(models_folder(data.path()));
    events.clear();
    installs = 0;
    const std::string log_before = log.text();
    set_serve([&](const httplib::Request&, httplib::Response& response) {
      serve_in_pieces(response, file, 1'000, c.with_length);
    });
    ModelDownloader downloader(services(c.catalogue));

    download(downloader, ModelKind::AsrBase);

    EXPECT_TRUE(test::read_bytes(installed(ModelKind::AsrBase)) == file);
    EXPECT_FALSE(std::filesystem::exists(partial_model_path(installed(ModelKind::AsrBase))));
    const auto statuses = sent_statuses();
    ASSERT_GE(statuses.size(), 2u);
    std::uint64_t last_bytes = 0;
    std::optional<std::uint64_t> last_percent;
    // The last event reports the end of the download and is checked separately below. The loop
    // covers only the progress events before it.
    for (std::size_t i = 0; i + 1 < statuses.size(); ++i) {
      const auto& status = statuses[i];
      EXPECT_EQ(status["downloading"], true);
      EXPECT_EQ(status["exists"], false);
      EXPECT_EQ(status["total_bytes"], c.total);
      const std::uint64_t bytes = status["bytes_downloaded"];
      EXPECT_GT(bytes, last_bytes);
      // Whole division, so with a total of 300,000 the pieces ending at 1,000 and 2,000 are both 0
      // % and only the first may send an event.
      const std::uint64_t percent = bytes * 100 / c.total;
      EXPECT_NE(std::optional(percent), last_percent) << "a second event for " << percent << "%";
      last_bytes = bytes;
      last_percent = percent;
    }
    // At most 101 progress events, for 0 to 100 %, and one for the end.
    EXPECT_LE(statuses.size(), 102u);
    EXPECT_EQ(last_percent, 100u);
    const ModelCatalogueEntry& row = c.catalogue[0];
    // The final event goes back to the catalogue's size even where the progress events carried the
    // server's length. The row comes from the case, since the estimated catalogue has a different
    // size.
    EXPECT_EQ(events.events().back().payload_json, model_download_status_json({.kind = ModelKind::AsrBase,
                                                                               .filename = row.file_name,
                                                                               .exists = true,
                                                                               .downloading = false,
                                                                               .bytes_downloaded = 0,
                                                                               .total_bytes = row.size_bytes,
                                                                               .error = std::nullopt,
                                                                               .corrupted = false}));
    const ModelDownloadStatus listed = downloader.list_model_status()[0];
    EXPECT_TRUE(listed.exists);
    EXPECT_FALSE(listed.downloading);
    EXPECT_EQ(listed.error, std::nullopt);
    EXPECT_EQ(log.text(), log_before + "[kovi] downloader: base.bin done\n");
    EXPECT_EQ(installs, 1);
    // No wait was recorded, so the first attempt succeeded.
    EXPECT_TRUE(clock.sleeps().empty());
  }
}

TEST_F(ModelDownloaderLoopback, ALengthOfZeroGivesOneEventAtZeroPercent) {
  const std::string& file = files.of(ModelKind::AsrBase);
  set_serve([&](const httplib::Request&, httplib::Response& response) {
    // The body is sent chunked, so it arrives in full although the header announces nothing. The
    // downloader takes the announced 0 as its total, by which no percentage can be divided.
    response.set_header("Content-Length", "0");
    serve_in_pieces(response, file, 1'000, false);
  });
  ModelDownloader downloader(services(catalogue));

  download(downloader, ModelKind::AsrBase);

  const auto statuses = sent_statuses();
  // One progress event and the final one. Every later piece stays at the same percentage as the
  // first and so sends nothing.
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0]["downloading"], true);
  EXPECT_EQ(statuses[0]["total_bytes"], 0);
  EXPECT_GT(statuses[0]["bytes_downloaded"], 0);
  EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrBase, true, std::nullopt));
  EXPECT_TRUE(test::read_bytes(installed(ModelKind::AsrBase)) == file);
}

TEST_F(ModelDownloaderLoopback, AWrongPinFailsThreeTimesAndLeavesNoFile) {
  ModelCatalogue wrong_pin = catalogue;
  // A well-formed hash of other content: the file arrives whole and fails only when it is compared
  // with the pin.
  wrong_pin[0].sha256 = test::sha256_hex("another file");
  ModelDownloader downloader(services(wrong_pin));

  download(downloader, ModelKind::AsrBase);

  const std::string error = "checksum mismatch for base.bin (expected " + wrong_pin[0].sha256 + ", got " +
                            test::sha256_hex(files.of(ModelKind::AsrBase)) + ")";
  EXPECT_EQ(requested_paths(), (std::vector<std::string>(3, "/m/base.bin")));
  // Three attempts have two waits between them; there is none after the last.
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{2'000, 5'000}));
  EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrBase, false, error));
  EXPECT_EQ(downloader.list_model_status()[0].error, error);
  EXPECT_FALSE(downloader.list_model_status()[0].downloading);
  // is_empty throws if the folder is absent, so this also shows that the folder was created and
  // that no partial file was left in it.
  EXPECT_TRUE(std::filesystem::is_empty(models_folder(data.path())));
  EXPECT_EQ(log.text(),
            "[kovi] downloader: retrying base.bin (attempt 2/3)\n"
            "[kovi] downloader: retrying base.bin (attempt 3/3)\n"
            "[kovi] downloader: base.bin failed after 3 attempts: " +
                error + "\n");
  EXPECT_EQ(installs, 0);
}

TEST_F(ModelDownloaderLoopback, AFailedRenameLeavesNoPartialFileBehind) {
  // The rename is the step that puts the finished partial file in place. When it fails the whole
  // attempt counts as failed, so the file is fetched again: three requests in all.
  file_operations = test::FailingFileOperations(test::FailingFileOperations::Step::Rename);
  ModelDownloader downloader(services(catalogue));

  download(downloader, ModelKind::AsrBase);

  const std::string error = "couldn't finalize download: Input/output error";
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrBase, false, error));
  EXPECT_TRUE(std::filesystem::is_empty(models_folder(data.path())));
  EXPECT_EQ(installs, 0);
}

// A server that sends more than the pinned file (a wrong file, or bytes without end) is stopped once
// it passes the catalogue's size by more than 1 %, not after it has filled the disk.
TEST_F(ModelDownloaderLoopback, ABodyPastTheCatalogueSizeByMoreThanOnePercentIsRefused) {
  // The same rounding down as the limit in the error text. For a file of 300,000 bytes the limit
  // is 303,000: a body of that length is accepted and one of 303,001 is refused.
  const std::uint64_t limit = files.of(ModelKind::AsrBase).size() * 101 / 100;
  const std::string too_large =
      "base.bin is larger than expected (more than " + std::to_string(limit) + " bytes)";
  struct Case {
    const char* name;
    std::uint64_t body_bytes;
    bool with_length;
    bool installed;
  };
  const Case cases[] = {
      {"1 % more, announced", limit, true, true},
      {"1 % more, unannounced", limit, false, true},
      {"a byte beyond, announced", limit + 1, true, false},
      {"a byte beyond, unannounced", limit + 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(models_folder(data.path()));
    events.clear();
    std::string body(c.body_bytes, 'm');
    // The pin is made to fit each body, so the checksum would pass and the size alone decides the
    // outcome.
    ModelCatalogue pinned_to_body = catalogue;
    pinned_to_body[0].sha256 = test::sha256_hex(body);
    set_serve([&](const httplib::Request&, httplib::Response& response) {
      serve_in_pieces(response, body, 10'000, c.with_length);
    });
    ModelDownloader downloader(services(pinned_to_body));

    download(downloader, ModelKind::AsrBase);

    EXPECT_EQ(std::filesystem::exists(installed(ModelKind::AsrBase)), c.installed);
    EXPECT_FALSE(std::filesystem::exists(partial_model_path(installed(ModelKind::AsrBase))));
    EXPECT_EQ(downloader.list_model_status()[0].error,
              c.installed ? std::nullopt : std::optional<std::string>(too_large));
  }

  // Bytes without end: the transfer stops near the limit.
  std::atomic<std::uint64_t> provided = 0;
  // 67,108,864 bytes. The supply does end there, so that a client which never stopped reading
  // would fail the check below instead of hanging the test.
  constexpr std::uint64_t endless = 64ull << 20;
  set_serve([&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [&](std::size_t offset, httplib::DataSink& sink) {
                                            const std::string piece(64 * 1024, 'e');
                                            // Counted before the write and over all attempts
                                            // together, so it includes bytes that the client never
                                            // took.
                                            provided += piece.size();
                                            if (offset + piece.size() >= endless) {
                                              sink.done();
                                              return true;
                                            }
                                            // The write fails once the client has hung up, and
                                            // passing that on ends the provider.
                                            return sink.write(piece.data(), piece.size());
                                          });
  });
  ModelDownloader downloader(services(catalogue));

  download(downloader, ModelKind::AsrBase);

  EXPECT_EQ(downloader.list_model_status()[0].error, too_large);
  EXPECT_EQ(server.requests().size() >= 3u, true);
  // Half is far above the limit on purpose: socket buffers take in more than the client reads, and
  // the count adds up several attempts.
  EXPECT_LT(provided.load(), endless / 2) << "the server was read to the end";
  EXPECT_TRUE(std::filesystem::is_empty(models_folder(data.path())));
}

TEST_F(ModelDownloaderLoopback, AShippedCopyIsUsedOnlyWhenItMatchesItsPin) {
  const std::string& good = files.of(ModelKind::AsrSmall);
  // The resource folder may be unknown, empty, or hold a damaged or a good copy. The first three
  // must each cost one request and still install the right file; the last must cost none.
  struct Case {
    const char* name;
    bool resolvable;
    std::optional<std::string> shipped;
    std::string log;
    std::size_t requests;
  };
  const std::string shipped_path = (resources / "models" / "small.bin").string();
  const Case cases[] = {
      {"resource folder unknown", false, std::nullopt,
       "[kovi] downloader: couldn't resolve the bundled resource dir for small.bin (no resources here) — "
       "falling "
       "back to network\n[kovi] downloader: small.bin done\n",
       1},
      {"nothing shipped", true, std::nullopt,
       "[kovi] downloader: no bundled small.bin at " + shipped_path +
           " — falling back to network\n[kovi] downloader: small.bin done\n",
       1},
      {"damaged copy", true, good.substr(1),
       "[kovi] downloader: small.bin bundled copy failed (bundled small.bin failed its integrity check), "
       "falling "
       "back to network\n[kovi] downloader: small.bin done\n",
       1},
      {"good copy", true, good, "[kovi] downloader: small.bin copied from bundled resources\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new data folder for each case leaves the model missing, so the claim succeeds without
    // force. The new log allows its whole text to be compared.
    TemporaryFolder case_data;
    TemporaryFolder case_resources;
    CapturedLog case_log;
    installs = 0;
    events.clear();
    // The server is shared by all cases and keeps its list of requests, so only the difference
    // belongs to this one.
    const std::size_t requests_before = server.requests().size();
    if (c.shipped) write_bytes(resources / "models" / "small.bin", *c.shipped);
    resource_folder = c.resolvable ? std::expected<std::filesystem::path, std::string>(resources.path())
                                   : std::unexpected(std::string("no resources here"));
    auto case_services = services(catalogue);
    case_services.data_folder = case_data.path();
    case_services.log = case_log.file();
    ModelDownloader downloader(case_services);
    ASSERT_TRUE(downloader.claim_model_download(ModelKind::AsrSmall, false));

    downloader.download_model_file(ModelKind::AsrSmall);

    EXPECT_EQ(case_log.text(), c.log);
    EXPECT_EQ(server.requests().size() - requests_before, c.requests);
    // Asked of the downloader because this case has its own data folder; the fixture's installed()
    // would look in the shared one.
    const auto installed_path = downloader.installed_path(ModelKind::AsrSmall);
    EXPECT_TRUE(test::read_bytes(installed_path) == good);
    EXPECT_FALSE(std::filesystem::exists(partial_model_path(installed_path)));
    EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrSmall, true, std::nullopt));
    EXPECT_EQ(installs, 1);
    std::filesystem::remove_all(resources / "models");
  }
}

TEST_F(ModelDownloaderLoopback, AShippedCopyThatCannotBeFlushedToDiskIsNeverInstalled) {
  // Renamed unflushed, a power loss could leave an unwritten file where the working model was.
  file_operations = test::FailingFileOperations(test::FailingFileOperations::Step::Flush);
  // The shipped copy matches its pin, so the flush is the only thing that can stop it from being
  // installed.
  write_bytes(resources / "models" / "small.bin", files.of(ModelKind::AsrSmall));
  write_bytes(installed(ModelKind::AsrSmall), "the working model");
  resource_folder = resources.path();
  ModelDownloader downloader(services(catalogue));
  // Forced, because a file is already installed and an ordinary claim would be refused.
  ASSERT_TRUE(downloader.claim_model_download(ModelKind::AsrSmall, true));

  downloader.download_model_file(ModelKind::AsrSmall);

  // Only the start is compared: the network attempts that follow meet the same failing flush and
  // add lines of their own.
  EXPECT_TRUE(log.text().starts_with(
      "[kovi] downloader: small.bin bundled copy failed (Input/output error), falling back to network\n"))
      << log.text();
  EXPECT_EQ(test::read_bytes(installed(ModelKind::AsrSmall)), "the working model");
  EXPECT_FALSE(std::filesystem::exists(partial_model_path(installed(ModelKind::AsrSmall))));
  EXPECT_EQ(installs, 0);
}

TEST_F(ModelDownloaderLoopback, AForcedDownloadKeepsTheWorkingFileUntilTheNewOneIsInPlace) {
  const std::string& fresh = files.of(ModelKind::AsrBase);
  write_bytes(installed(ModelKind::AsrBase), "the working model");
  Gate release;
  set_serve([&](const httplib::Request&, httplib::Response& response) {
    // The first piece passes and causes a progress event; the rest waits for the gate. The test
    // can then look at a download that is certain to be unfinished.
    serve_in_pieces(response, fresh, 100'000, true, [&](std::size_t offset) {
      if (offset > 0) release.wait();
    });
  });
  ModelDownloader downloader(services(catalogue));

  const auto arguments = parse_strict_json(R"({"kind":"asr_base"})");
  ASSERT_EQ(force_redownload_model_command(downloader, JsonNode(*arguments)), "null");
  // Once this event is in, the transfer has begun. From here to release.open() the one-second read
  // timeout is running, so slow work in between could cause a retry and break the single request
  // expected below.
  ASSERT_TRUE(events.wait_for_events(1));

  EXPECT_EQ(test::read_bytes(installed(ModelKind::AsrBase)), "the working model");
  const ModelDownloadStatus during = downloader.list_model_status()[0];
  EXPECT_TRUE(during.exists);
  EXPECT_TRUE(during.downloading);
  EXPECT_EQ(sent_statuses()[0]["exists"], true);
  // While it runs, asking again does nothing.
  ASSERT_EQ(force_redownload_model_command(downloader, JsonNode(*arguments)), "null");
  // The gate has to open before the wait, since the download cannot finish while the server is
  // held.
  release.open();
  downloader.wait_for_downloads();

  EXPECT_TRUE(test::read_bytes(installed(ModelKind::AsrBase)) == fresh);
  EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrBase, true, std::nullopt));
  // A single request shows that the second command started nothing.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(installs, 1);
}

TEST_F(ModelDownloaderLoopback, AFailedForcedDownloadLeavesTheWorkingFileAndSaysSo) {
  write_bytes(installed(ModelKind::AsrBase), "the working model");
  // Each attempt gets a 503, so no body ever replaces the installed file.
  set_serve([](const httplib::Request&, httplib::Response& response) { response.status = 503; });
  ModelDownloader downloader(services(catalogue));

  downloader.force_redownload_model(ModelKind::AsrBase);
  downloader.wait_for_downloads();

  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(test::read_bytes(installed(ModelKind::AsrBase)), "the working model");
  const ModelDownloadStatus after = downloader.list_model_status()[0];
  EXPECT_TRUE(after.exists);
  EXPECT_FALSE(after.downloading);
  ASSERT_TRUE(after.error.has_value());
  // The wording of the error is left open; what matters is that the event and the listed status
  // carry the same one, next to a model that still exists.
  EXPECT_EQ(events.events().back().payload_json, status_json(ModelKind::AsrBase, true, after.error));
  EXPECT_EQ(installs, 0);
}

TEST_F(ModelDownloaderLoopback, AServerThatStallsMidBodyTimesOutAndTheNextAttemptInstalls) {
  const std::string& file = files.of(ModelKind::AsrBase);
  Gate release;
  std::atomic<int> answered = 0;
  set_serve([&](const httplib::Request&, httplib::Response& response) {
    // True for the first request only. The count is atomic because the retry may be answered on
    // another server thread while the first response is still held.
    const bool stall = answered++ == 0;
    // stall is captured by value because it belongs to the handler's call, which is over by the
    // time the provider runs.
    serve_in_pieces(response, file, 1'000, true, [&, stall](std::size_t offset) {
      if (stall && offset > 0) release.wait();
    });
  });
  ModelDownloader downloader(services(catalogue));

  download(downloader, ModelKind::AsrBase);
  // The download has already returned, so this only frees the held response, which would otherwise
  // still be waiting when the server shuts down.
  release.open();

  EXPECT_EQ(server.requests().size(), 2u);
  // One wait, so the second attempt succeeded and no third was made.
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{2'000}));
  EXPECT_EQ(log.text(),
            "[kovi] downloader: retrying base.bin (attempt 2/3)\n"
            "[kovi] downloader: base.bin done\n");
  EXPECT_TRUE(test::read_bytes(installed(ModelKind::AsrBase)) == file);
  EXPECT_EQ(installs, 1);
}

TEST_F(ModelDownloaderLoopback, TwoRequestsForOneMissingModelStartOneDownload) {
  const std::string& file = files.of(ModelKind::AsrBase);
  Gate release;
  set_serve([&](const httplib::Request&, httplib::Response& response) {
    serve_in_pieces(response, file, 100'000, true, [&](std::size_t offset) {
      if (offset > 0) release.wait();
    });
  });
  ModelDownloader downloader(services(catalogue));
  const auto arguments = parse_strict_json(R"({"kind":"asr_base"})");

  ASSERT_EQ(download_model_command(downloader, JsonNode(*arguments)), "null");
  // The rest of the first body is still held back, so this call meets a running download. It
  // answers null as well, and the single request below shows that it was ignored.
  ASSERT_EQ(download_model_command(downloader, JsonNode(*arguments)), "null");
  release.open();
  downloader.wait_for_downloads();

  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(installs, 1);
  EXPECT_TRUE(test::read_bytes(installed(ModelKind::AsrBase)) == file);
}

TEST_F(ModelDownloaderLoopback, OnboardingInstallsTheMissingModelsInItsOrderOnce) {
  // One model is already in place, so onboarding has to skip it: its path must not appear among
  // the requests.
  write_bytes(installed(ModelKind::CleanupHalf), files.of(ModelKind::CleanupHalf));
  ModelDownloader downloader(services(catalogue));

  EXPECT_EQ(start_onboarding_downloads_command(downloader), "null");
  downloader.wait_for_downloads();
  // Called after the first round has finished, so it is the installed files, not running
  // downloads, that leave it nothing to do.
  EXPECT_EQ(start_onboarding_downloads_command(downloader), "null");
  downloader.wait_for_downloads();

  // The small model comes before the base one, unlike the order of the status list.
  EXPECT_EQ(requested_paths(), (std::vector<std::string>{"/m/small.bin", "/m/base.bin"}));
  EXPECT_EQ(installs, 2);
  for (const ModelKind kind : all_model_kinds) {
    EXPECT_TRUE(test::read_bytes(installed(kind)) == files.of(kind));
  }
}

}  // namespace
}  // namespace nuvra
