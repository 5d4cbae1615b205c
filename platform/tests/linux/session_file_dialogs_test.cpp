// GTK's file choosers asked for from a pool thread while the test's thread runs the main loop, as the
// program's task commands ask for them, and answered by "the user" through the dialog window itself.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/support/temporary_folder.h"
#include "platform/linux/gtk_file_dialogs.h"
#include "platform/tests/linux/gtk_test_loop.h"

namespace nuvra {
namespace {

using test::pump_until;
using test::TemporaryFolder;
using Choice = std::optional<std::filesystem::path>;

// The file chooser window on screen, if one is.
GtkFileChooser* open_chooser() {
  GList* windows = gtk_window_list_toplevels();
  GtkFileChooser* found = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_FILE_CHOOSER(item->data);
    }
  }
  g_list_free(windows);
  return found;
}

// How long a dialog may take to show or to answer: GTK's chooser looks files up on other threads and
// answers an accept only once they have answered, which on a busy machine takes seconds.
constexpr std::chrono::seconds kDialogPatience{30};

// Runs `ask` on another thread, waits for its dialog, lets `answer` act on it and pumps the loop until
// the call returns. The call waits for its dialog, and the test's thread has to run the loop for the
// dialog to answer: a dialog still open after the wait is cancelled, and a call that still does not
// return ends the test program rather than leaving it waiting for ever.
Choice answer_dialog(const std::function<Choice()>& ask, const std::function<void(GtkFileChooser*)>& answer) {
  std::future<Choice> choice = std::async(std::launch::async, ask);
  const auto returned = [&] { return choice.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  GtkFileChooser* chooser = nullptr;
  EXPECT_TRUE(pump_until([&] { return (chooser = open_chooser()) != nullptr; }, kDialogPatience));
  if (chooser != nullptr) {
    answer(chooser);
    EXPECT_TRUE(pump_until(returned, kDialogPatience)) << "the dialog did not answer";
  }
  if (!returned()) {
    pump_until(
        [&] {
          if (GtkFileChooser* open = open_chooser(); open != nullptr) {
            gtk_dialog_response(GTK_DIALOG(open), GTK_RESPONSE_CANCEL);
          }
          return returned();
        },
        kDialogPatience);
  }
  if (!returned()) {
    std::fputs("the file dialog call never returned, not even after a cancel\n", stderr);
    std::abort();
  }
  return choice.get();
}

std::vector<std::string> filter_names(GtkFileChooser* chooser) {
  std::vector<std::string> names;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  for (GSList* item = filters; item != nullptr; item = item->next) {
    names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
  }
  g_slist_free(filters);
  return names;
}

class SessionFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "run under scripts/ci-session"; }

  TemporaryFolder folder;
  GtkFileDialogs dialogs;
};

TEST_F(SessionFileDialogs, ASaveDialogStartsAtTheDefaultNameAndAnswersTheChosenPath) {
  std::string offered_name;
  const Choice choice = answer_dialog([&] { return dialogs.choose_file_to_save("recording.wav"); },
                                      [&](GtkFileChooser* chooser) {
                                        offered_name = gtk_file_chooser_get_current_name(chooser);
                                        // The chooser changes folder once it has looked the folder
                                        // up; an accept before that finds no folder and is ignored.
                                        gtk_file_chooser_set_current_folder(chooser, folder.path().c_str());
                                        EXPECT_TRUE(pump_until([&] {
                                          gchar* current = gtk_file_chooser_get_current_folder(chooser);
                                          const bool moved = current != nullptr && current == folder.path();
                                          g_free(current);
                                          return moved;
                                        }));
                                        gtk_file_chooser_set_current_name(chooser, "meeting.wav");
                                        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
                                      });
  EXPECT_EQ(offered_name, "recording.wav");
  EXPECT_EQ(choice, folder.path() / "meeting.wav");
}

TEST_F(SessionFileDialogs, AnOpenDialogOffersTheFilterAndACancelAnswersNothing) {
  std::vector<std::string> filters;
  const Choice choice = answer_dialog(
      [&] {
        return dialogs.choose_file_to_open(FileDialogFilter{"Documents", {"pdf", "png"}});
      },
      [&](GtkFileChooser* chooser) {
        filters = filter_names(chooser);
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
      });
  EXPECT_EQ(filters, std::vector<std::string>{"Documents"});
  EXPECT_EQ(choice, std::nullopt);
}

TEST_F(SessionFileDialogs, AFolderDialogAnswersTheChosenFolder) {
  std::filesystem::create_directory(folder.path() / "out");
  const Choice choice = answer_dialog([&] { return dialogs.choose_folder(); },
                                      [&](GtkFileChooser* chooser) {
                                        const std::string out = folder.path() / "out";
                                        gtk_file_chooser_set_filename(chooser, out.c_str());
                                        EXPECT_TRUE(pump_until([&] {
                                          gchar* selected = gtk_file_chooser_get_filename(chooser);
                                          const bool chosen = selected != nullptr && selected == out;
                                          g_free(selected);
                                          return chosen;
                                        }));
                                        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
                                      });
  EXPECT_EQ(choice, folder.path() / "out");
}

}  // namespace
}  // namespace nuvra
