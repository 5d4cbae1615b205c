/*
 * Turns the statistics store into indented JSON text and back without building a document tree.
 * Writing walks the store once and appends to a single string: PrettyWriter supplies separators
 * and indentation for the outer object and the logs, write_session the fixed layout of a session.
 * Reading pairs two classes: DirectParser scans the text and reports what it finds as events, and
 * StatsStoreReader tracks its place in the store and files each value under the key last seen. A
 * false from either ends the read, and the half-filled store is dropped with the reader.
 */
#include "core/records/stats_store_stream.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "core/json/json_writer.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// --- Writing -------------------------------------------------------------------------------------

class PrettyWriter {
 public:
  explicit PrettyWriter(std::string& out) : out_(out) {}

  // Opens the next member of the current object. Names are the store's own keys, which need no
  // escaping.
  void key(std::string_view name) {
    separate();
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }
  // Writes only what stands before an element. The caller then adds the value itself, with
  // number() or, for a session, straight into the same string.
  void element() { separate(); }

  // The bracket lands right after the key or the element's indentation. The pushed flag also
  // deepens the indentation of whatever follows by two spaces.
  void open(char bracket) {
    out_ += bracket;
    firsts_.push_back(true);
  }
  void close(char bracket) {
    const bool empty = firsts_.back();
    // Popped before indent() runs, so that the closing bracket lines up with the line that opened
    // the container. An empty container gets no line break and comes out as [] or {}.
    firsts_.pop_back();
    if (!empty) {
      out_ += '\n';
      indent();
    }
    out_ += bracket;
  }

  void number(std::uint64_t value);

  void numbers(const std::vector<std::uint64_t>& values) {
    open('[');
    for (const std::uint64_t value : values) {
      element();
      number(value);
    }
    close(']');
  }

 private:
  // The comma goes in front of every entry but the first, so none has to be taken back at the end.
  // Needs an open container, since it reads the innermost flag.
  void separate() {
    if (!firsts_.back()) out_ += ',';
    firsts_.back() = false;
    out_ += '\n';
    indent();
  }
  void indent() { out_.append(2 * firsts_.size(), ' '); }

  std::string& out_;
  std::vector<bool> firsts_;  // per open container: nothing written in it yet
};

void append_number(std::string& out, std::uint64_t value) {
  // The largest 64-bit value, 18,446,744,073,709,551,615, has exactly 20 digits, so to_chars can't
  // run out of room and its error code needs no check.
  char digits[20];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(std::begin(digits), written.ptr);
}

// A present but empty string is written as "" and an absent one as null, so the two stay distinct
// when read back.
void append_optional_string(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

void PrettyWriter::number(std::uint64_t value) { append_number(out_, value); }

// One element of "sessions", whose place in the document fixes its indentation: the object at four
// spaces, its members at six, a transform's at eight. Written from whole fragments, since a long
// history holds tens of thousands of sessions and is written at every change.
void write_session(std::string& out, const SessionRecord& session) {
  // No spaces before the brace: element() has already written the line break and the four spaces.
  // Each later fragment brings its own comma, line break and indentation.
  out += "{\n      \"ts_unix\": ";
  append_number(out, session.ts_unix);
  out += ",\n      \"words\": ";
  append_number(out, session.words);
  out += ",\n      \"duration_ms\": ";
  append_number(out, session.duration_ms);
  out += ",\n      \"chars\": ";
  append_number(out, session.chars);
  out += ",\n      \"text\": ";
  append_json_string(out, session.text);
  out += ",\n      \"app\": ";
  append_optional_string(out, session.app);
  out += ",\n      \"tag\": ";
  append_optional_string(out, session.tag);
  out += ",\n      \"transform\": ";
  if (session.transform) {
    out += "{\n        \"kind\": ";
    append_json_string(out, transform_kind_json_name(session.transform->kind));
    out += ",\n        \"text\": ";
    append_json_string(out, session.transform->text);
    out += "\n      }";
  } else {
    out += "null";
  }
  out += ",\n      \"clip\": ";
  out += session.clip ? "true" : "false";
  out += ",\n      \"cloud_instruction\": ";
  append_optional_string(out, session.cloud_instruction);
  // Ends without a comma or line break; the next element() or the close of the array adds what is
  // needed.
  out += "\n    }";
}

// --- Reading -------------------------------------------------------------------------------------

// The keys of the three objects, each one bit of the object's set of keys seen.
enum StoreKey : std::uint8_t {
  // Each value is both the key's index in store_keys and its bit number in the set of keys seen,
  // so the two lists must keep the same order.
  Sessions,
  EmailsDrafted,
  EmailsSent,
  EmailLog,
  WhatsappDrafted,
  WhatsappSent,
  WhatsappLog,
  SnippetsExpanded,
  SnippetLog,
};
constexpr std::array<std::string_view, 9> store_keys{"sessions",
                                                     "lifetime_emails_drafted",
                                                     "lifetime_emails_sent",
                                                     "email_activity_log",
                                                     "lifetime_whatsapp_drafted",
                                                     "lifetime_whatsapp_sent",
                                                     "whatsapp_activity_log",
                                                     "lifetime_snippets_expanded",
                                                     "snippet_activity_log"};

// Counts from zero again, so TsUnix equals Sessions. A key number therefore means something only
// together with the reader's place.
enum SessionKey : std::uint8_t {
  TsUnix,
  Words,
  DurationMs,
  Chars,
  Text,
  App,
  Tag,
  Transform,
  Clip,
  CloudInstruction
};
constexpr std::array<std::string_view, 10> session_keys{
    "ts_unix", "words", "duration_ms", "chars", "text",
    "app",     "tag",   "transform",   "clip",  "cloud_instruction"};
// Bits 0 to 3, a mask of 15. The other session keys may be missing and leave the defaults of
// SessionRecord.
constexpr unsigned required_session_keys = 1u << TsUnix | 1u << Words | 1u << DurationMs | 1u << Chars;

enum TransformKey : std::uint8_t { Kind, TransformText };
constexpr std::array<std::string_view, 2> transform_keys{"kind", "text"};
constexpr unsigned required_transform_keys = 1u << Kind | 1u << TransformText;

// The parser's events straight into the record. Every handler answers false, which stops the parse,
// at the first event the store's form does not expect.
class StatsStoreReader {
 public:
  // Moves the store out, so it is called once, after the parse has succeeded.
  StatsStore take() { return std::move(store_); }

  bool null() {
    // Counters, logs and the members of a transform refuse null; among session members only the
    // four optional ones take it.
    if (place_ != Place::Session) return false;
    switch (key_) {
      case App:
      case Tag:
      case Transform:
      case CloudInstruction: return true;  // already none
      default: return false;
    }
  }

  bool boolean(bool value) {
    if (place_ != Place::Session || key_ != Clip) return false;
    session_.clip = value;
    return true;
  }

  // A bare number has no name of its own: the place tells whether it is a counter, a log entry or
  // a session member, and key_ then picks the field.
  bool number_unsigned(std::uint64_t value) {
    switch (place_) {
      case Place::Store: return store_counter(value);
      case Place::Log: log_->push_back(value); return true;
      case Place::Session: return session_count(value);
      default: return false;
    }
  }

  bool string(std::string& value) {
    if (place_ == Place::Transform) {
      if (key_ == TransformText) {
        transform_.text = std::move(value);
        return true;
      }
      // The index of the matching name becomes the enumerator, so the table of names must follow
      // the order of TransformKind. The match is exact, and an unknown name stops the read.
      for (std::size_t i = 0; i < transform_kind_json_names.names.size(); ++i) {
        if (transform_kind_json_names.names[i] == value) {
          transform_.kind = static_cast<TransformKind>(i);
          return true;
        }
      }
      return false;
    }
    if (place_ != Place::Session) return false;
    switch (key_) {
      case Text: session_.text = std::move(value); return true;
      case App: session_.app = std::move(value); return true;
      case Tag: session_.tag = std::move(value); return true;
      case CloudInstruction: session_.cloud_instruction = std::move(value); return true;
      default: return false;
    }
  }

  bool start_object(std::size_t /*size*/) {
    switch (place_) {
      case Place::Start: place_ = Place::Store; return true;
      case Place::Sessions:
        // Record and key set start afresh for each session. Otherwise keys seen in the session
        // before would count as repeated, and omitted ones would not get their defaults.
        place_ = Place::Session;
        session_ = SessionRecord();
        seen_ = 0;
        return true;
      case Place::Session:
        if (key_ != Transform) return false;
        // From here until the transform closes, key_ is an index into transform_keys. The
        // session's own key set stays untouched in seen_.
        place_ = Place::Transform;
        transform_ = TransformOutput();
        transform_seen_ = 0;
        return true;
      default: return false;
    }
  }

  bool end_object() {
    switch (place_) {
      // No store key is required: {} reads as an empty store. Place::End then refuses every
      // further event.
      case Place::Store: place_ = Place::End; return true;
      case Place::Session:
        // With "duration_ms" missing, bits 0, 1 and 3 give 11, which differs from the mask of 15,
        // and the read stops.
        if ((seen_ & required_session_keys) != required_session_keys) return false;
        store_.sessions.push_back(std::move(session_));
        place_ = Place::Sessions;
        return true;
      case Place::Transform:
        if (transform_seen_ != required_transform_keys) return false;
        session_.transform = std::move(transform_);
        // key_ still holds an index of the transform's table here. That does no harm, because the
        // parser reports a new key before the session's next value.
        place_ = Place::Session;
        return true;
      default: return false;
    }
  }

  bool start_array(std::size_t /*size*/) {
    // Arrays stand directly in the store only, so one inside a session or inside another array
    // stops the read.
    if (place_ != Place::Store) return false;
    switch (key_) {
      case Sessions: place_ = Place::Sessions; return true;
      case EmailLog: return open_log(store_.email_activity_log);
      case WhatsappLog: return open_log(store_.whatsapp_activity_log);
      case SnippetLog: return open_log(store_.snippet_activity_log);
      default: return false;
    }
  }

  bool end_array() {
    if (place_ != Place::Sessions && place_ != Place::Log) return false;
    // Sessions and logs both open from the store, so both return there.
    place_ = Place::Store;
    return true;
  }

  bool key(const std::string& name) {
    switch (place_) {
      case Place::Store: return find_key(store_keys, name, store_seen_);
      case Place::Session: return find_key(session_keys, name, seen_);
      case Place::Transform: return find_key(transform_keys, name, transform_seen_);
      default: return false;
    }
  }

 private:
  // Together with key_, decides what a value means. Start accepts nothing but the store's opening
  // brace.
  enum class Place : std::uint8_t { Start, Store, Sessions, Session, Transform, Log, End };

  // Sets key_ to the name's place in the table; an unknown or repeated name stops the parse.
  template <std::size_t N>
  bool find_key(const std::array<std::string_view, N>& names, std::string_view name, unsigned& seen) {
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] != name) continue;
      // "words" has index 1 and so bit 2; a second "words" in the same object finds that bit set
      // and stops the read.
      const unsigned bit = 1u << i;
      if ((seen & bit) != 0) return false;
      seen |= bit;
      key_ = static_cast<std::uint8_t>(i);
      return true;
    }
    return false;
  }

  bool open_log(std::vector<std::uint64_t>& log) {
    // Points into store_ and is followed only while the place is Log, so the reader must not be
    // moved or copied in the middle of a log.
    log_ = &log;
    place_ = Place::Log;
    return true;
  }

  bool store_counter(std::uint64_t value) {
    switch (key_) {
      case EmailsDrafted: store_.lifetime_emails_drafted = value; return true;
      case EmailsSent: store_.lifetime_emails_sent = value; return true;
      case WhatsappDrafted: store_.lifetime_whatsapp_drafted = value; return true;
      case WhatsappSent: store_.lifetime_whatsapp_sent = value; return true;
      case SnippetsExpanded: store_.lifetime_snippets_expanded = value; return true;
      default: return false;
    }
  }

  bool session_count(std::uint64_t value) {
    // The time uses the full 64 bits and must be handled before the 32-bit check below.
    if (key_ == TsUnix) {
      session_.ts_unix = value;
      return true;
    }
    // Refused rather than cut down: 4,294,967,296 would otherwise be stored as 0.
    if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    const auto count = static_cast<std::uint32_t>(value);
    switch (key_) {
      case Words: session_.words = count; return true;
      case DurationMs: session_.duration_ms = count; return true;
      case Chars: session_.chars = count; return true;
      default: return false;
    }
  }

  Place place_ = Place::Start;
  std::uint8_t key_ = 0;  // the member being read, in the current object's key table
  unsigned store_seen_ = 0;
  unsigned seen_ = 0;  // of the session being read
  unsigned transform_seen_ = 0;
  StatsStore store_;
  SessionRecord session_;
  TransformOutput transform_;
  std::vector<std::uint64_t>* log_ = nullptr;
};

// A JSON parser for the forms the stats store's writer produces, feeding the reader. It takes a
// strict subset of JSON: unsigned integers without fraction or exponent, strings of well-formed UTF-8
// whose escapes name no surrogate, nesting at most max_depth deep. Whatever lies outside that subset
// stops it, as if it were an error, and is left to the strict reader.
class DirectParser {
 public:
  // Keeps a view of the text and a reference to the reader; both must outlive the parser.
  DirectParser(std::string_view text, StatsStoreReader& reader) : text_(text), reader_(reader) {}

  bool parse() {
    skip_white_space();
    if (!value(0)) return false;
    skip_white_space();
    // Text left over after the store fails the parse even though the reader has already seen the
    // store end, so the reader's result counts only when this answers true.
    return position_ == text_.size();
  }

 private:
  // The store nests four deep (store, sessions, session, transform).
  static constexpr int max_depth = 4;

  // Chooses by the first character, with white space already skipped by the caller. The depth
  // passed on is that of the container being entered: store 1, sessions 2, a session 3, a
  // transform 4.
  bool value(int depth) {
    if (position_ == text_.size()) return false;
    const char c = text_[position_];
    switch (c) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': {
        // A fresh string for every value, since string() appends to it and the reader may move its
        // contents away.
        std::string text;
        return string(text) && reader_.string(text);
      }
      case 't': return literal("true") && reader_.boolean(true);
      case 'f': return literal("false") && reader_.boolean(false);
      case 'n': return literal("null") && reader_.null();
      default: return c >= '0' && c <= '9' && number();
    }
  }

  bool object(int depth) {
    if (depth > max_depth || !reader_.start_object(0)) return false;
    ++position_;
    skip_white_space();
    if (next_is('}')) return reader_.end_object();
    for (;;) {
      std::string name;
      // A name must follow each comma, so a trailing comma as in {"words":1,} stops here; the
      // empty object was dealt with before the loop.
      if (!next_is_at('"') || !string(name) || !reader_.key(name)) return false;
      skip_white_space();
      if (!next_is(':')) return false;
      skip_white_space();
      if (!value(depth)) return false;
      skip_white_space();
      if (next_is('}')) return reader_.end_object();
      if (!next_is(',')) return false;
      skip_white_space();
    }
  }

  bool array(int depth) {
    if (depth > max_depth || !reader_.start_array(0)) return false;
    ++position_;
    skip_white_space();
    if (next_is(']')) return reader_.end_array();
    for (;;) {
      if (!value(depth)) return false;
      skip_white_space();
      if (next_is(']')) return reader_.end_array();
      if (!next_is(',')) return false;
      skip_white_space();
    }
  }

  // Digits alone, without a leading zero, within 64 bits; a fraction or an exponent stops.
  bool number() {
    std::uint64_t value = 0;
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
      const auto digit = static_cast<std::uint64_t>(text_[position_] - '0');
      // Checked before multiplying, so the value can't wrap. After 1,844,674,407,370,955,161 a 5
      // still fits and gives the largest 64-bit value, while a 6 stops.
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      value = value * 10 + digit;
      ++position_;
    }
    // value() calls this at a digit, so at least one was read. A lone 0 passes and 007 stops.
    if (text_[start] == '0' && position_ - start > 1) return false;
    if (position_ < text_.size()) {
      const char after = text_[position_];
      if (after == '.' || after == 'e' || after == 'E') return false;
    }
    return reader_.number_unsigned(value);
  }

  // At the opening quotation mark.
  bool string(std::string& out) {
    ++position_;
    for (;;) {
      const std::size_t start = position_;
      while (position_ < text_.size()) {
        // Unsigned, because bytes of multi-byte characters would be negative in a signed char and
        // pass for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(text_[position_]);
        if (byte == '"' || byte == '\\' || byte < 0x20) break;
        ++position_;
      }
      if (position_ == text_.size()) return false;
      // An escape is ASCII, so it can never split a well-formed sequence: each run between escapes
      // is well-formed on its own exactly when the whole string is.
      const std::string_view run = text_.substr(start, position_ - start);
      if (!is_well_formed_utf8(run)) return false;
      out += run;
      const char c = text_[position_++];
      if (c == '"') return true;
      if (c != '\\' || position_ == text_.size()) return false;  // a raw control character
      switch (text_[position_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t code = 0;
          for (int i = 0; i < 4; ++i) {
            if (position_ == text_.size()) return false;
            const char digit = text_[position_++];
            code <<= 4;
            if (digit >= '0' && digit <= '9') {
              code |= static_cast<char32_t>(digit - '0');
            } else if (digit >= 'a' && digit <= 'f') {
              code |= static_cast<char32_t>(digit - 'a' + 10);
            } else if (digit >= 'A' && digit <= 'F') {
              code |= static_cast<char32_t>(digit - 'A' + 10);
            } else {
              return false;
            }
          }
          // A surrogate stops the read even as half of a valid pair; pairs are not joined here.
          if (code >= 0xD800 && code <= 0xDFFF) return false;
          append_utf8(out, code);
          break;
        }
        default: return false;
      }
    }
  }

  bool literal(std::string_view word) {
    // Compares just the word's own length, so nullx passes here and fails at the x, where the
    // caller expects a comma, a closing bracket or the end.
    if (text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  void skip_white_space() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++position_;
    }
  }

  // Looks without stepping, because string() wants to start at the quotation mark; next_is steps
  // over the character it finds.
  bool next_is_at(char c) const { return position_ < text_.size() && text_[position_] == c; }
  bool next_is(char c) {
    if (!next_is_at(c)) return false;
    ++position_;
    return true;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  StatsStoreReader& reader_;
};

}  // namespace

std::string write_stats_store_json(const StatsStore& store) {
  std::string out;
  // Texts dominate; the keys and indents add about 250 bytes per session.
  std::size_t estimate = 512;
  // Only a guess to spare reallocations: many escapes or long logs can exceed it, and the string
  // then grows as usual.
  for (const SessionRecord& session : store.sessions) estimate += 280 + session.text.size();
  out.reserve(estimate);

  // The writer and write_session append to the same string, so the order of the calls below is the
  // order of the text. The reader accepts the keys in any order.
  PrettyWriter writer(out);
  writer.open('{');
  writer.key("sessions");
  writer.open('[');
  for (const SessionRecord& session : store.sessions) {
    writer.element();
    write_session(out, session);
  }
  writer.close(']');
  writer.key("lifetime_emails_drafted");
  writer.number(store.lifetime_emails_drafted);
  writer.key("lifetime_emails_sent");
  writer.number(store.lifetime_emails_sent);
  writer.key("email_activity_log");
  writer.numbers(store.email_activity_log);
  writer.key("lifetime_whatsapp_drafted");
  writer.number(store.lifetime_whatsapp_drafted);
  writer.key("lifetime_whatsapp_sent");
  writer.number(store.lifetime_whatsapp_sent);
  writer.key("whatsapp_activity_log");
  writer.numbers(store.whatsapp_activity_log);
  writer.key("lifetime_snippets_expanded");
  writer.number(store.lifetime_snippets_expanded);
  writer.key("snippet_activity_log");
  writer.numbers(store.snippet_activity_log);
  writer.close('}');
  return out;
}

std::optional<StatsStore> read_stats_store_json_directly(std::string_view text) {
  StatsStoreReader reader;
  if (!DirectParser(text, reader).parse()) return std::nullopt;
  return reader.take();
}

}  // namespace nuvra
