#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// What the windows' web views reach of the program: the files of the pages, and the page bridge's
// calls. The pages are served under the scheme "nuvra" ("nuvra://localhost/index.html"); the window
// host answers every other scheme with nothing, and no page leaves it.

// One file of the pages, as sent to the web view.
struct ServedPageFile {
  std::string bytes;
  std::string content_type;  // with its character set where it is text: "text/html; charset=utf-8"
};
// The file at `path` ("/index.html", "/assets/hub.js"), or none: the web view gets "not found".
using PageFileServer = std::function<std::optional<ServedPageFile>(std::string_view path)>;

// The page bridge's contract, the same for every host of the pages:
//   window.__nuvraBridge.invoke(name, args)  a Promise of the command's answer (JSON), rejected with
//                                            the core's rejection (for most commands a text);
//   window.__nuvraBridge.listen(event, fn)   a Promise of a function that ends the subscription; fn
//                                            gets each event's payload.
// A call as the host received it: `text` is the JSON object {"name": …, "args": …} the page's bridge
// sent, `page_uri` the address shown in the sending web view, and `main_frame` whether the page's top
// frame sent it (the host only ever passes its top frames' calls).
struct PageCall {
  std::string window_label;
  std::string page_uri;
  bool main_frame = false;
  std::string text;
};
// The answer to a call, exactly once, from any thread: the JSON text of the answer, or of the
// rejection when `rejected`.
using PageCallReply = std::move_only_function<void(bool rejected, std::string json)>;
using PageCallHandler = std::function<void(PageCall call, PageCallReply reply)>;

}  // namespace nuvra
