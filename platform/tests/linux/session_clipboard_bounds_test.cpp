// Reading the clipboard from a program that will not stop: on the session's X server, a hand-made owner
// hands its content over in pieces without end, slowly, or as one huge answer, and the read stops at its
// limits instead of taking everything the other program offers for as long as it offers it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "platform/linux/x11_desktop.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;

// How another program answers a request for its clipboard text.
struct OwnerBehaviour {
  bool in_pieces = true;  // INCR; otherwise one answer of piece_bytes
  std::size_t piece_bytes = 64 * 1024;
  std::chrono::milliseconds pause{0};  // before each piece
  int pieces = 64;                     // then the empty piece that ends the transfer
};

// Owns the CLIPBOARD on a connection and thread of its own and answers UTF8_STRING as told.
class HandMadeOwner {
 public:
  explicit HandMadeOwner(OwnerBehaviour behaviour) : behaviour_(behaviour), thread_([this] { run(); }) {
    ready_.get_future().wait();
  }
  ~HandMadeOwner() {
    stopping_ = true;
    thread_.join();
  }
  HandMadeOwner(const HandMadeOwner&) = delete;
  HandMadeOwner& operator=(const HandMadeOwner&) = delete;

  int pieces_sent() const { return pieces_sent_; }

 private:
  void run() {
    Display* display = XOpenDisplay(nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    ready_.set_value();

    const std::string piece(behaviour_.piece_bytes, 'p');
    Window requestor = None;
    Atom property = None;
    while (!stopping_) {
      if (XPending(display) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
        continue;
      }
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        if (request.target == utf8_string) {
          requestor = request.requestor;
          property = request.property;
          if (behaviour_.in_pieces) {
            XSelectInput(display, requestor, PropertyChangeMask);
            const long size_hint = static_cast<long>(piece.size());
            XChangeProperty(display, requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size_hint), 1);
          } else {
            XChangeProperty(display, requestor, property, utf8_string, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(piece.data()),
                            static_cast<int>(piece.size()));
          }
          reply.property = property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
      } else if (event.type == PropertyNotify && event.xproperty.window == requestor &&
                 event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
        // The requestor took the last piece (or the header): the next one, or the end.
        std::this_thread::sleep_for(behaviour_.pause);
        const bool more = pieces_sent_ < behaviour_.pieces;
        XChangeProperty(display, requestor, property, utf8_string, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(piece.data()),
                        more ? static_cast<int>(piece.size()) : 0);
        if (more) ++pieces_sent_;
        XFlush(display);
      }
    }
    if (requestor != None) XSelectInput(display, requestor, NoEventMask);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }

  const OwnerBehaviour behaviour_;
  std::promise<void> ready_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> pieces_sent_{0};
  std::thread thread_;
};

class SessionClipboardBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/ci-session";
    auto opened = open_x11_clipboard({.max_bytes = 1024 * 1024, .max_duration = 1s});
    ASSERT_TRUE(opened) << opened.error();
    clipboard = std::move(*opened);
  }

  // A read on another thread; a read that never ends fails the test instead of hanging it.
  std::expected<std::string, ClipboardError> read_text() {
    auto read = std::async(std::launch::async, [this] { return clipboard->read_text(); });
    if (read.wait_for(60s) != std::future_status::ready) {
      ADD_FAILURE() << "the read did not end";
      std::abort();
    }
    return read.get();
  }

  // After a read that stopped, the next one finds the clipboard as usual.
  void expect_reads_again() {
    ASSERT_TRUE(clipboard->write_text("after"));
    EXPECT_EQ(read_text(), "after");
  }

  std::unique_ptr<Clipboard> clipboard;
};

TEST_F(SessionClipboardBounds, PiecesWithoutEndStopAtTheSizeLimit) {
  std::expected<std::string, ClipboardError> read = std::string();
  int sent = 0;
  {
    HandMadeOwner owner({.in_pieces = true, .piece_bytes = 64 * 1024, .pause = 0ms, .pieces = 64});
    read = read_text();
    sent = owner.pieces_sent();
  }
  EXPECT_EQ(read, std::unexpected(ClipboardError::TooLarge));
  EXPECT_LE(sent, 17) << "1 MiB is 16 pieces; the read went on after it";
  expect_reads_again();
}

TEST_F(SessionClipboardBounds, OneAnswerLargerThanTheLimitIsRefused) {
  std::expected<std::string, ClipboardError> read = std::string();
  {
    HandMadeOwner owner({.in_pieces = false, .piece_bytes = 2 * 1024 * 1024, .pause = 0ms, .pieces = 0});
    read = read_text();
  }
  EXPECT_EQ(read, std::unexpected(ClipboardError::TooLarge));
  expect_reads_again();
}

TEST_F(SessionClipboardBounds, ASlowTransferStopsAtTheTimeLimit) {
  // Each piece comes well within the time allowed for one, but all of them take ten seconds.
  std::expected<std::string, ClipboardError> read = std::string();
  int sent = 0;
  {
    HandMadeOwner owner({.in_pieces = true, .piece_bytes = 10, .pause = 100ms, .pieces = 100});
    read = read_text();
    sent = owner.pieces_sent();
  }
  EXPECT_EQ(read, std::unexpected(ClipboardError::TimedOut));
  EXPECT_LT(sent, 100) << "the read took the whole transfer";
  expect_reads_again();
}

TEST_F(SessionClipboardBounds, ATransferWithinTheLimitsArrivesWhole) {
  std::expected<std::string, ClipboardError> read = std::string();
  {
    HandMadeOwner owner({.in_pieces = true, .piece_bytes = 64 * 1024, .pause = 0ms, .pieces = 16});
    read = read_text();
  }
  ASSERT_TRUE(read.has_value()) << clipboard_error_text(read.error());
  EXPECT_EQ(*read, std::string(1024 * 1024, 'p'));
}

}  // namespace
}  // namespace nuvra
