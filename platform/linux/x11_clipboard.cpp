// The CLIPBOARD selection. Two connections: the owner's, whose thread answers other programs'
// requests for our text and counts ownership changes, and the reader's, on which read_text asks the
// current owner (possibly our own thread) for its text.
//
// Reading goes through a generic conversion of one target into bytes (with INCR for large data): the
// text as UTF8_STRING or STRING, an image as "image/png".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"
#include "core/text/utf8.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display.h"

namespace nuvra {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the owner of the clipboard may take to hand over (each piece of) its content.
constexpr std::chrono::milliseconds answer_limit{1000};
// An INCR transfer whose requestor has gone quiet this long is dropped.
constexpr std::chrono::seconds transfer_limit{10};
// How long a caller waits for the owner thread to carry out its request.
constexpr std::chrono::milliseconds owner_thread_limit{3000};

struct Atoms {
  explicit Atoms(Display* display)
      : clipboard(XInternAtom(display, "CLIPBOARD", False)),
        targets(XInternAtom(display, "TARGETS", False)),
        timestamp(XInternAtom(display, "TIMESTAMP", False)),
        utf8_string(XInternAtom(display, "UTF8_STRING", False)),
        text(XInternAtom(display, "TEXT", False)),
        text_plain_utf8(XInternAtom(display, "text/plain;charset=utf-8", False)),
        image_png(XInternAtom(display, "image/png", False)),
        incr(XInternAtom(display, "INCR", False)),
        reply_property(XInternAtom(display, "NUVRA_CLIPBOARD_REPLY", False)),
        time_probe(XInternAtom(display, "NUVRA_CLIPBOARD_TIME", False)) {}

  Atom clipboard, targets, timestamp, utf8_string, text, text_plain_utf8, image_png, incr, reply_property,
      time_probe;
};

// Waits until an event that `wanted` accepts arrives on `display`, dropping the others (the reader's
// connection carries only the events of its one window). False at the deadline.
bool wait_for_event(Display* display, SteadyClock::time_point deadline,
                    const std::function<bool(XEvent&)>& wanted, XEvent& event) {
  while (true) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (wanted(event)) return true;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    if ((fd.revents & (POLLHUP | POLLERR)) != 0) return false;
  }
}

std::optional<std::string> latin1_form(std::string_view utf8) {
  std::string latin1;
  for (const Utf8Char& character : Utf8Chars(utf8)) {
    if (character.code_point > 0xFF) return std::nullopt;
    latin1.push_back(static_cast<char>(character.code_point));
  }
  return latin1;
}

std::string utf8_from_latin1(std::string_view latin1) {
  std::string utf8;
  for (const char byte : latin1) append_utf8(utf8, static_cast<unsigned char>(byte));
  return utf8;
}

class X11Clipboard final : public Clipboard {
 public:
  X11Clipboard(x11::DisplayHandle owner, x11::DisplayHandle reader, std::optional<int> xfixes_event_base,
               int wake_fd, ClipboardReadLimits read_limits)
      : owner_(std::move(owner)),
        reader_(std::move(reader)),
        owner_atoms_(owner_.get()),
        reader_atoms_(reader_.get()),
        xfixes_event_base_(xfixes_event_base),
        wake_fd_(wake_fd),
        read_limits_(read_limits) {
    Display* display = owner_.get();
    owner_window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, owner_window_, PropertyChangeMask);
    if (xfixes_event_base_) {
      XFixesSelectSelectionInput(display, owner_window_, owner_atoms_.clipboard,
                                 XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                     XFixesSelectionClientCloseNotifyMask);
    }
    const long max_request =
        XExtendedMaxRequestSize(display) != 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    chunk_bytes_ =
        std::clamp<std::size_t>(static_cast<std::size_t>(max_request) * 4 - 1024, 4096, 256 * 1024);
    XSync(display, False);

    Display* reading = reader_.get();
    reader_window_ = XCreateSimpleWindow(reading, DefaultRootWindow(reading), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(reading, reader_window_, PropertyChangeMask);
    XSync(reading, False);

    thread_ = spawn_thread("clipboard-owner", [this] { run(); });
  }

  ~X11Clipboard() override {
    stopping_ = true;
    wake();
    thread_.join();
    close(wake_fd_);
    XDestroyWindow(owner_.get(), owner_window_);
    XDestroyWindow(reader_.get(), reader_window_);
  }

  [[nodiscard]] std::expected<std::string, ClipboardError> read_text() override {
    std::lock_guard lock(reader_mutex_);
    Display* display = reader_.get();
    XSync(display, True);  // drop what a timed-out earlier read left behind
    if (XGetSelectionOwner(display, reader_atoms_.clipboard) == None) {
      return std::unexpected(ClipboardError::NoText);
    }
    const auto deadline = SteadyClock::now() + read_limits_.max_duration;
    auto utf8 = convert(reader_atoms_.utf8_string, deadline);
    if (utf8) return to_well_formed_utf8(*utf8);
    if (utf8.error() != ClipboardError::NoText) return std::unexpected(utf8.error());
    auto latin1 = convert(XA_STRING, deadline);
    if (latin1) return utf8_from_latin1(*latin1);
    return std::unexpected(latin1.error());
  }

  [[nodiscard]] std::expected<std::vector<std::uint8_t>, ClipboardError> read_image_png() override {
    std::lock_guard lock(reader_mutex_);
    Display* display = reader_.get();
    XSync(display, True);  // drop what a timed-out earlier read left behind
    if (XGetSelectionOwner(display, reader_atoms_.clipboard) == None) {
      return std::unexpected(ClipboardError::NoImage);
    }
    auto png = convert(reader_atoms_.image_png, SteadyClock::now() + read_limits_.max_duration);
    if (!png) {
      // An owner that refuses the conversion holds something else.
      if (png.error() == ClipboardError::NoText) return std::unexpected(ClipboardError::NoImage);
      return std::unexpected(png.error());
    }
    return std::vector<std::uint8_t>(png->begin(), png->end());
  }

  [[nodiscard]] std::expected<std::uint64_t, ClipboardError> write_text(std::string_view text) override {
    auto content = std::make_shared<const std::string>(text);
    return on_owner_thread<std::expected<std::uint64_t, ClipboardError>>(
        [this, content] { return take_ownership(content); }, std::unexpected(ClipboardError::TimedOut));
  }

  std::uint64_t change_count() override {
    return on_owner_thread<std::uint64_t>(
        [this] {
          // Everything the server sent before this round trip is counted before we answer.
          XSync(owner_.get(), False);
          drain_events();
          return changes_.load();
        },
        changes_.load());
  }

 private:
  struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> data;
    std::size_t offset = 0;
    SteadyClock::time_point last_activity;
  };

  // ---- reader side (any thread, under reader_mutex_) ----

  enum class PropertyRead { Data, Absent, TooLarge };

  // The owner's next answer is due within answer_limit, and the whole read by `deadline`.
  static SteadyClock::time_point answer_due(SteadyClock::time_point deadline) {
    return std::min(SteadyClock::now() + answer_limit, deadline);
  }

  // Another program's content, at most read_limits_.max_bytes of it, by `deadline`.
  [[nodiscard]] std::expected<std::string, ClipboardError> convert(Atom target,
                                                                   SteadyClock::time_point deadline) {
    Display* display = reader_.get();
    const Atom property = reader_atoms_.reply_property;
    XDeleteProperty(display, reader_window_, property);
    XConvertSelection(display, reader_atoms_.clipboard, target, property, reader_window_, CurrentTime);
    XFlush(display);

    XEvent event;
    const bool answered = wait_for_event(
        display, answer_due(deadline),
        [&](XEvent& candidate) {
          return candidate.type == SelectionNotify && candidate.xselection.requestor == reader_window_ &&
                 candidate.xselection.selection == reader_atoms_.clipboard;
        },
        event);
    if (!answered) return std::unexpected(ClipboardError::TimedOut);
    if (event.xselection.property == None) return std::unexpected(ClipboardError::NoText);

    Atom type = None;
    std::string data;
    switch (take_property(property, read_limits_.max_bytes, type, data)) {
      case PropertyRead::Data: break;
      case PropertyRead::Absent: return std::unexpected(ClipboardError::NoText);
      case PropertyRead::TooLarge: return std::unexpected(ClipboardError::TooLarge);
    }
    if (type != reader_atoms_.incr) return data;

    // INCR: the owner sends the text in pieces, each time we have deleted the previous one, and
    // ends with an empty piece. It may go on for ever; the read stops at its limits.
    std::string whole;
    while (true) {
      const bool arrived = wait_for_event(
          display, answer_due(deadline),
          [&](XEvent& candidate) {
            return candidate.type == PropertyNotify && candidate.xproperty.window == reader_window_ &&
                   candidate.xproperty.atom == property && candidate.xproperty.state == PropertyNewValue;
          },
          event);
      if (!arrived) return std::unexpected(ClipboardError::TimedOut);
      std::string piece;
      // A notification of the INCR header itself, already taken, finds no property: skip it.
      const PropertyRead read = take_property(property, read_limits_.max_bytes - whole.size(), type, piece);
      if (read == PropertyRead::Absent) continue;
      if (read == PropertyRead::TooLarge) return std::unexpected(ClipboardError::TooLarge);
      if (piece.empty()) return whole;
      whole += piece;
    }
  }

  // Reads and deletes the reply property. Absent when it does not exist or is not 8-bit data (INCR's
  // header, 32-bit, is reported through `type` with no data); TooLarge when it holds more than
  // `max_bytes` (only that much and a little more is fetched, and the property is then left).
  PropertyRead take_property(Atom property, std::size_t max_bytes, Atom& type, std::string& data) {
    Display* display = reader_.get();
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* bytes = nullptr;
    // The length is counted in 32-bit units: enough of them for one byte beyond the limit.
    const long units = static_cast<long>(std::min<std::size_t>(max_bytes / 4 + 1, LONG_MAX / 4));
    const int status = XGetWindowProperty(display, reader_window_, property, 0, units, True, AnyPropertyType,
                                          &type, &format, &items, &after, &bytes);
    const bool exists = status == Success && type != None;
    PropertyRead read =
        exists && (format == 8 || type == reader_atoms_.incr) ? PropertyRead::Data : PropertyRead::Absent;
    if (read == PropertyRead::Data && format == 8) {
      if (after != 0 || items > max_bytes) {
        read = PropertyRead::TooLarge;
      } else if (bytes != nullptr) {
        data.assign(reinterpret_cast<const char*>(bytes), items);
      }
    }
    if (bytes != nullptr) XFree(bytes);
    return read;
  }

  // ---- owner side (the owner thread only) ----

  template <typename Result>
  Result on_owner_thread(std::function<Result()> task, Result when_stuck) {
    // A lost X connection ends the owner thread; nothing would carry the task out.
    if (!owner_running_) return when_stuck;
    auto job = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = job->get_future();
    {
      std::lock_guard lock(commands_mutex_);
      commands_.push_back([job] { (*job)(); });
    }
    wake();
    if (result.wait_for(owner_thread_limit) != std::future_status::ready) {
      write_log_line(stderr, "[kovi] clipboard: the owner thread did not answer in time");
      return when_stuck;
    }
    return result.get();
  }

  void wake() {
    const std::uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
      // Only a full counter fails, and then a wake-up is pending anyway.
    }
  }

  // A server timestamp for the ownership (ICCCM asks for one, not CurrentTime): the time of a
  // property change on our own window.
  Time server_time() {
    Display* display = owner_.get();
    XChangeProperty(display, owner_window_, owner_atoms_.time_probe, XA_STRING, 8, PropModeAppend, nullptr,
                    0);
    XEvent event;
    struct Match {
      Window window;
      Atom atom;
    } match{owner_window_, owner_atoms_.time_probe};
    XIfEvent(
        display, &event,
        [](Display*, XEvent* candidate, XPointer argument) -> Bool {
          const auto* wanted = reinterpret_cast<const Match*>(argument);
          return candidate->type == PropertyNotify && candidate->xproperty.window == wanted->window &&
                 candidate->xproperty.atom == wanted->atom;
        },
        reinterpret_cast<XPointer>(&match));
    return event.xproperty.time;
  }

  [[nodiscard]] std::expected<std::uint64_t, ClipboardError> take_ownership(
      std::shared_ptr<const std::string> content) {
    Display* display = owner_.get();
    const Time time = server_time();
    XSetSelectionOwner(display, owner_atoms_.clipboard, owner_window_, time);
    if (XGetSelectionOwner(display, owner_atoms_.clipboard) != owner_window_) {
      return std::unexpected(ClipboardError::Refused);
    }
    owned_ = std::move(content);
    owned_since_ = time;
    own_change_.reset();
    if (!xfixes_event_base_) return ++changes_;
    // The server queued its notification of our own change before the owner query's reply, so it
    // is in Xlib's queue now and counting it gives the change count that stands for this text.
    drain_events();
    if (own_change_) return *own_change_;
    return changes_.load();
  }

  void serve(const XSelectionRequestEvent& request) {
    Display* display = owner_.get();
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients older than ICCCM 2 name no property: the target's name is used instead.
    const Atom property = request.property != None ? request.property : request.target;
    const bool ours = request.selection == owner_atoms_.clipboard && request.owner == owner_window_ &&
                      owned_ && (request.time == CurrentTime || request.time >= owned_since_);
    if (ours) {
      const Atom target = request.target;
      const std::optional<std::string> latin1 = latin1_form(*owned_);
      if (target == owner_atoms_.targets) {
        std::vector<Atom> targets{owner_atoms_.targets, owner_atoms_.timestamp, owner_atoms_.utf8_string,
                                  owner_atoms_.text_plain_utf8, owner_atoms_.text};
        if (latin1) targets.push_back(XA_STRING);
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        reply.property = property;
      } else if (target == owner_atoms_.timestamp) {
        const long time = static_cast<long>(owned_since_);
        XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        reply.property = property;
      } else if (target == owner_atoms_.utf8_string || target == owner_atoms_.text_plain_utf8 ||
                 target == owner_atoms_.text) {
        const Atom type = target == owner_atoms_.text ? owner_atoms_.utf8_string : target;
        send_data(request.requestor, property, type, owned_);
        reply.property = property;
      } else if (target == XA_STRING && latin1) {
        send_data(request.requestor, property, XA_STRING, std::make_shared<const std::string>(*latin1));
        reply.property = property;
      }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
  }

  void send_data(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data) {
    Display* display = owner_.get();
    // A requestor that asks again on the same property has given the earlier transfer up: its
    // deletions from now on belong to the new answer.
    for (auto earlier = transfers_.begin(); earlier != transfers_.end();) {
      const auto next = std::next(earlier);
      if (earlier->requestor == requestor && earlier->property == property) finish_transfer(earlier);
      earlier = next;
    }
    if (data->size() <= chunk_bytes_) {
      XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data->data()), static_cast<int>(data->size()));
      return;
    }
    XSelectInput(display, requestor, PropertyChangeMask);
    const long size = static_cast<long>(data->size());
    XChangeProperty(display, requestor, property, owner_atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers_.push_back({requestor, property, type, std::move(data), 0, SteadyClock::now()});
  }

  // The requestor deleted the last piece: send the next one, or the empty piece that ends it.
  void continue_transfer(const XPropertyEvent& event) {
    if (event.state != PropertyDelete) return;
    const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& candidate) {
      return candidate.requestor == event.window && candidate.property == event.atom;
    });
    if (transfer == transfers_.end()) return;
    Display* display = owner_.get();
    const std::size_t piece = std::min(chunk_bytes_, transfer->data->size() - transfer->offset);
    XChangeProperty(display, transfer->requestor, transfer->property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->data->data() + transfer->offset),
                    static_cast<int>(piece));
    transfer->offset += piece;
    transfer->last_activity = SteadyClock::now();
    if (piece == 0) finish_transfer(transfer);
    XFlush(display);
  }

  void finish_transfer(std::list<Transfer>::iterator transfer) {
    const Window requestor = transfer->requestor;
    transfers_.erase(transfer);
    const bool still_used = std::any_of(transfers_.begin(), transfers_.end(),
                                        [&](const Transfer& other) { return other.requestor == requestor; });
    if (!still_used) XSelectInput(owner_.get(), requestor, NoEventMask);
  }

  void handle(XEvent& event) {
    if (xfixes_event_base_ && event.type == *xfixes_event_base_ + XFixesSelectionNotify) {
      const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
      if (notify.selection != owner_atoms_.clipboard) return;
      const std::uint64_t count = ++changes_;
      if (notify.owner == owner_window_ && notify.selection_timestamp == owned_since_) own_change_ = count;
      return;
    }
    switch (event.type) {
      case SelectionRequest: serve(event.xselectionrequest); break;
      case SelectionClear:
        if (event.xselectionclear.selection == owner_atoms_.clipboard &&
            event.xselectionclear.time >= owned_since_) {
          owned_.reset();
        }
        break;
      case PropertyNotify:
        if (event.xproperty.window != owner_window_) continue_transfer(event.xproperty);
        break;
      default: break;
    }
  }

  void drain_events() {
    Display* display = owner_.get();
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      handle(event);
    }
  }

  void drop_stale_transfers() {
    const auto now = SteadyClock::now();
    for (auto transfer = transfers_.begin(); transfer != transfers_.end();) {
      const auto next = std::next(transfer);
      if (now - transfer->last_activity > transfer_limit) finish_transfer(transfer);
      transfer = next;
    }
  }

  void run() {
    struct Running {
      std::atomic<bool>& flag;
      ~Running() { flag = false; }
    } running{owner_running_};
    Display* display = owner_.get();
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (!stopping_) {
      std::deque<std::function<void()>> commands;
      {
        std::lock_guard lock(commands_mutex_);
        commands.swap(commands_);
      }
      for (auto& command : commands) command();
      drop_stale_transfers();
      // Last before sleeping: XPending sends what is buffered and takes in every event that has
      // arrived. Any Xlib call after it (XFlush included) may read an event into Xlib's queue, where
      // poll cannot see it, and the event would wait for the next wake-up.
      drain_events();
      if (poll(fds, 2, 1000) < 0 && errno != EINTR) {
        write_log_line(stderr,
                       std::string("[kovi] clipboard: owner thread stopped: ") + std::strerror(errno));
        return;
      }
      if ((fds[1].revents & POLLIN) != 0) {
        std::uint64_t wakes = 0;
        if (read(wake_fd_, &wakes, sizeof wakes) < 0) {
          // Nonblocking: nothing to read means another pass already took the wake-up.
        }
      }
      if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
        write_log_line(stderr, "[kovi] clipboard: the X connection closed");
        return;
      }
    }
  }

  x11::DisplayHandle owner_;
  x11::DisplayHandle reader_;
  const Atoms owner_atoms_;
  const Atoms reader_atoms_;
  const std::optional<int> xfixes_event_base_;
  const int wake_fd_;
  const ClipboardReadLimits read_limits_;
  Window owner_window_ = None;
  Window reader_window_ = None;
  std::size_t chunk_bytes_ = 0;

  std::mutex reader_mutex_;

  std::mutex commands_mutex_;
  std::deque<std::function<void()>> commands_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> owner_running_{true};
  std::atomic<std::uint64_t> changes_{0};

  // Owner thread only.
  std::shared_ptr<const std::string> owned_;
  Time owned_since_ = CurrentTime;
  std::optional<std::uint64_t> own_change_;
  std::list<Transfer> transfers_;

  std::thread thread_;
};

}  // namespace

std::expected<std::unique_ptr<Clipboard>, std::string> open_x11_clipboard(ClipboardReadLimits read_limits) {
  auto owner = x11::open_display();
  if (!owner) return std::unexpected(owner.error());
  auto reader = x11::open_display();
  if (!reader) return std::unexpected(reader.error());
  std::optional<int> xfixes_event_base;
  int event_base = 0;
  int error_base = 0;
  if (XFixesQueryExtension(owner->get(), &event_base, &error_base)) {
    int major = 0;
    int minor = 0;
    XFixesQueryVersion(owner->get(), &major, &minor);
    xfixes_event_base = event_base;
  } else {
    write_log_line(stderr, "[kovi] clipboard: the X server has no XFixes; only our own changes are counted");
  }
  x11::ignore_protocol_errors(owner->get());
  x11::ignore_protocol_errors(reader->get());
  const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0) return std::unexpected(std::string("cannot create an eventfd: ") + std::strerror(errno));
  return std::make_unique<X11Clipboard>(std::move(*owner), std::move(*reader), xfixes_event_base, wake_fd,
                                        read_limits);
}

}  // namespace nuvra
