/*
 * Checks how a crash is boiled down to a short fingerprint and how backtrace text is reduced to
 * the program's own frames. The fingerprint hashes a location and a list of frame names, while two
 * separate helpers pull names out of backtrace text and filter them.
 */
#include "core/runtime/report_fingerprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crypto/sip_hash.h"

namespace nuvra {
namespace {

// Known answers for SipHash-1-3 under the zero key over each prefix of "0123456789abcdef" followed
// by the byte 0xFF, as published in libsignal's formal SipHash model (known-answer table
// kat_writeStr_zero_keys_0_to_16). A fingerprint of `first` alone with no items is exactly that hash.
TEST(ReportFingerprint, MatchesPublishedHashesOfTerminatedStrings) {
  const std::string digits = "0123456789abcdef";
  // Lengths 7, 8 and 9 lie around SipHash's 8-byte word: with the end byte added, 7 digits fill
  // one word exactly and 8 spill into a second.
  const struct {
    std::size_t length;
    std::string_view fingerprint;
  } cases[] = {
      {0, "30406ea523c53def"}, {1, "fc6647014fb554e5"}, {7, "73aba660808c83e2"},
      {8, "5afa6202e1213f4d"}, {9, "4ac3a8f2cb7e217a"}, {16, "3cdd3ee8e7c8d0cb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report_fingerprint(digits.substr(0, c.length), {}), c.fingerprint) << "length " << c.length;
  }
  EXPECT_EQ(report_fingerprint(std::nullopt, {}), "30406ea523c53def") << "an absent first feeds only 0xFF";
}

TEST(ReportFingerprint, TerminatesEveryPartSoBoundariesCount) {
  const std::vector<std::string> b = {"b"};
  // An empty item still adds its own end byte, so it changes the hash.
  const std::vector<std::string> empty_then_b = {"", "b"};
  EXPECT_NE(report_fingerprint("a", b), report_fingerprint("ab", {}));
  EXPECT_NE(report_fingerprint("a", b), report_fingerprint("a", empty_then_b));
  const std::vector<std::string> frames = {"nuvra::run", "nuvra::main"};
  EXPECT_EQ(report_fingerprint("src/a.cpp:10", frames), report_fingerprint("src/a.cpp:10", frames));
}

TEST(ReportFingerprint, WritesSixteenDigitsWithLeadingZeros) {
  // Find a location whose hash is below 2^60, so its hex form needs a leading zero.
  for (int i = 0;; ++i) {
    const std::string location = "file.cpp:" + std::to_string(i);
    // About one hash in sixteen is below 2^60, so the search ends after a few tries. The end byte
    // is added by hand to hash the same bytes as the fingerprint does.
    if (sip_hash_1_3(location + '\xFF') >= (std::uint64_t{1} << 60)) continue;
    const std::string fingerprint = report_fingerprint(location, {});
    EXPECT_EQ(fingerprint.size(), 16u);
    EXPECT_EQ(fingerprint.front(), '0');
    EXPECT_EQ(fingerprint.find_first_not_of("0123456789abcdef"), std::string::npos);
    break;
  }
}

TEST(BacktraceFrames, ReadsNamesFromNumberedLinesOnly) {
  // A frame line is optional white space, a number, a colon and a name, which is trimmed. The
  // numbers are not used for sorting: 7 stays behind 12.
  const std::string backtrace =
      "   0: nuvra::crash_hook::install\n"
      "             at core/src/crash_hook.cpp:40:7\n"
      "  12: std::rt::lang_start\n"
      "no frame: here\n"
      "  13 without colon\n"
      "\t7:   nuvra_core::grammar::parse  \n";
  EXPECT_EQ(backtrace_frame_names(backtrace),
            (std::vector<std::string>{"nuvra::crash_hook::install", "std::rt::lang_start",
                                      "nuvra_core::grammar::parse"}));
}

TEST(BacktraceFrames, KeepsAtMostTwelveOwnFramesInOrder) {
  const std::vector<std::string> foreign = {"std::panicking::begin_panic", "libc::abort", "main"};
  EXPECT_TRUE(filter_backtrace_frames(foreign).empty());

  // The program's own name must open the frame, so "other::nuvra_asr::c" is dropped although it
  // contains one.
  std::vector<std::string> mixed = {"std::x",       "nuvra_core::a", "nuvra-app::b", "other::nuvra_asr::c",
                                    "nuvra_asr::d", "nuvra::e"};
  EXPECT_EQ(filter_backtrace_frames(mixed),
            (std::vector<std::string>{"nuvra_core::a", "nuvra-app::b", "nuvra_asr::d", "nuvra::e"}));

  std::vector<std::string> own;
  for (int i = 0; i < 15; ++i) own.push_back("nuvra_core::frame" + std::to_string(i));
  const std::vector<std::string> kept = filter_backtrace_frames(own);
  ASSERT_EQ(kept.size(), 12u);
  // The first twelve are kept, frame0 to frame11, and the rest are cut off.
  EXPECT_EQ(kept.back(), "nuvra_core::frame11");
}

}  // namespace
}  // namespace nuvra
