/*
 * Covers both halves of the tray menu: the list of entries built for a language, and the handler
 * that turns an entry's id into an action. The id string is the link between them, as the handler
 * is given no label or position. Results show up either as a callback noted in a vector or as an
 * event kept by the recording sink.
 */
#include "app/program/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

TEST(TrayMenu, EntriesKeepTheirOrderAndSpeakTheRunningLanguage) {
  const std::vector<TrayMenuEntry> english = tray_menu_entries(Language::English);
  const std::vector<TrayMenuEntry> spanish = tray_menu_entries(Language::Spanish);
  // Both languages must yield these ids in this order; the two empty ones carry no action, as the
  // second test shows.
  const std::vector<std::string> ids{"open",           "demo_rec", "demo_idle", "", "start_recording",
                                     "stop_recording", "",         "quit"};
  ASSERT_EQ(english.size(), ids.size());
  ASSERT_EQ(spanish.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(english[i].id, ids[i]);
    EXPECT_EQ(spanish[i].id, ids[i]);
  }
  EXPECT_EQ(english.front().label, "Open Nuvra");
  EXPECT_EQ(english.back().label, "Quit Nuvra");
  EXPECT_EQ(spanish.front().label, "Abrir Nuvra");
  EXPECT_EQ(spanish[4].label, "Empezar grabación");
  EXPECT_EQ(spanish.back().label, "Salir de Nuvra");
}

TEST(TrayMenu, EachEntryDoesItsOwnThing) {
  test::RecordingEventSink events;
  std::vector<std::string> done;
  const TrayActions actions{
      .show_main_window = [&] { done.push_back("show"); },
      .windows = events,
      .begin_recording = [&] { done.push_back("begin"); },
      .finish_recording = [&] { done.push_back("finish"); },
      .quit = [&] { done.push_back("quit"); },
  };
  // The empty id and "other" must do nothing. Eight ids go in, four end in callbacks and two in
  // the sink, and the exact comparisons below would expose an extra effect.
  for (const char* id :
       {"open", "demo_rec", "demo_idle", "start_recording", "stop_recording", "quit", "", "other"}) {
    on_tray_menu_event(actions, id);
  }
  EXPECT_EQ(done, (std::vector<std::string>{"show", "begin", "finish", "quit"}));
  const auto sent = events.events();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].window_label, "kovi_bar");
  EXPECT_EQ(sent[0].event_name, "kovi://flowbar/state");
  EXPECT_EQ(sent[0].payload_json, R"({"state":"recording"})");
  EXPECT_EQ(sent[1].payload_json, R"({"state":"idle"})");
}

}  // namespace
}  // namespace nuvra
