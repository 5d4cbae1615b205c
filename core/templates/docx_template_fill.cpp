#include "core/templates/docx_template_fill.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/templates/docx_template_parts.h"
#include "core/templates/placeholder_scan.h"
#include "core/templates/xml_pull_tokenizer.h"
#include "core/templates/zip_archive.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// A text element of the buffered paragraph: where its text lies in the joined text, and where its start
// and end tags lie in the buffered events. Only an element holding nothing but character data is a run,
// so that writing a run's new text in place of its character data loses nothing.
struct TextRun {
  std::size_t text_start = 0;
  std::size_t text_end = 0;
  std::size_t start_event = 0;
  std::size_t end_event = 0;
};

// A placeholder of the joined text: the offsets of its "{{" and just past its "}}", and its trimmed name.
struct PlaceholderMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string_view name;
};

// A change to one run's text, in offsets of that run's own text.
struct RunEdit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string_view text;
};

bool is_break_element(std::string_view local_name) {
  return local_name == "br" || local_name == "cr" || local_name == "tab";
}

// Rewrites one part event by event. Outside a paragraph every event is written as soon as it is read;
// inside one, the paragraph's events are buffered until its end tag, when its placeholders are known.
class PartRewriter {
 public:
  // A value typed by the user or read from a CSV cell may hold characters no document can, which are
  // dropped; the template's own text is written as it reads.
  PartRewriter(std::size_t size_hint, const TemplateValues& values) {
    for (const auto& [name, value] : values) values_.emplace(name, without_non_xml_characters(value));
    out_.reserve(size_hint + size_hint / 8);
  }

  void take(const XmlEvent& event);
  std::string finish() &&;

 private:
  void open_paragraph(const XmlEvent& start_tag);
  void write_buffered(std::size_t from, std::size_t to);
  void write_paragraph();
  bool covered(const PlaceholderMatch& match) const;
  std::size_t first_run_ending_after(std::size_t offset) const;
  void write_run(const TextRun& run, const std::vector<RunEdit>& edits);

  TemplateValues values_;
  std::string out_;

  bool paragraph_open_ = false;
  std::vector<XmlEvent> events_;
  std::string joined_;
  std::vector<TextRun> runs_;
  bool collecting_ = false;
  // The open text element, while collecting inside a paragraph: where it began, and whether only
  // character data has followed its start tag.
  std::size_t run_start_event_ = 0;
  std::size_t run_text_start_ = 0;
  bool run_plain_ = false;
};

void PartRewriter::take(const XmlEvent& event) {
  const std::string_view local_name = xml_local_name(event.name);
  switch (event.kind) {
    case XmlEventKind::StartTag:
      if (local_name == "p") {
        open_paragraph(event);
        return;
      }
      if (local_name == "t") {
        collecting_ = true;
        if (paragraph_open_) {
          run_start_event_ = events_.size();
          run_text_start_ = joined_.size();
          run_plain_ = true;
          events_.push_back(event);
        } else {
          append_xml_event(event, out_);
        }
        return;
      }
      break;
    case XmlEventKind::EndTag:
      if (local_name == "t") {
        if (paragraph_open_) {
          if (collecting_ && run_plain_) {
            runs_.push_back({run_text_start_, joined_.size(), run_start_event_, events_.size()});
          }
          events_.push_back(event);
        } else {
          append_xml_event(event, out_);
        }
        collecting_ = false;
        return;
      }
      if (local_name == "p" && paragraph_open_) {
        events_.push_back(event);
        write_paragraph();
        paragraph_open_ = false;
        return;
      }
      break;
    case XmlEventKind::EmptyElementTag:
      if (paragraph_open_ && is_break_element(local_name)) joined_ += ' ';
      break;
    case XmlEventKind::Text:
      if (paragraph_open_) {
        if (collecting_) append_xml_character_data(event.raw, joined_);
        events_.push_back(event);
      } else {
        append_xml_event(event, out_);
      }
      return;
    default: break;
  }
  if (paragraph_open_) {
    run_plain_ = false;
    events_.push_back(event);
  } else {
    append_xml_event(event, out_);
  }
}

// A paragraph that begins inside the buffered one (a text box's paragraphs sit in a run of the outer
// paragraph) takes the buffer over: the outer paragraph's events so far are written as they were read,
// and the rest of it passes straight through, so its own placeholders stay as written.
void PartRewriter::open_paragraph(const XmlEvent& start_tag) {
  if (paragraph_open_) write_buffered(0, events_.size());
  paragraph_open_ = true;
  events_.clear();
  events_.push_back(start_tag);
  joined_.clear();
  runs_.clear();
  collecting_ = false;
}

void PartRewriter::write_buffered(std::size_t from, std::size_t to) {
  for (std::size_t index = from; index < to; ++index) append_xml_event(events_[index], out_);
}

std::size_t PartRewriter::first_run_ending_after(std::size_t offset) const {
  return static_cast<std::size_t>(
      std::ranges::partition_point(runs_, [&](const TextRun& run) { return run.text_end <= offset; }) -
      runs_.begin());
}

// Whether the runs hold every byte of the placeholder: text between runs (the space of a break or a tab,
// the text of an element that is not a run) leaves it as written.
bool PartRewriter::covered(const PlaceholderMatch& match) const {
  std::size_t position = match.start;
  for (std::size_t index = first_run_ending_after(position); position < match.end; ++index) {
    if (index == runs_.size() || position < runs_[index].text_start) return false;
    position = runs_[index].text_end;
  }
  return true;
}

void PartRewriter::write_paragraph() {
  std::vector<std::vector<RunEdit>> edits(runs_.size());
  bool any_edit = false;
  for (auto span = find_placeholder(joined_, 0); span; span = find_placeholder(joined_, span->end)) {
    const PlaceholderMatch match{span->start, span->end, placeholder_name(span->inner)};
    if (match.name.empty() || !covered(match)) continue;
    // TemplateValues compares std::string keys only.
    const auto value = values_.find(std::string(match.name));
    const std::string_view replacement =
        value != values_.end() ? std::string_view(value->second)
                               : std::string_view(joined_).substr(match.start, match.end - match.start);
    bool first = true;
    for (std::size_t index = first_run_ending_after(match.start);
         index < runs_.size() && runs_[index].text_start < match.end; ++index) {
      const TextRun& run = runs_[index];
      const std::size_t end = std::min(run.text_end, match.end) - run.text_start;
      if (first) {
        const std::size_t start = match.start > run.text_start ? match.start - run.text_start : 0;
        edits[index].push_back({start, end, replacement});
        first = false;
      } else {
        edits[index].push_back({0, end, {}});
      }
      any_edit = true;
    }
  }

  if (!any_edit) {
    write_buffered(0, events_.size());
    return;
  }
  std::size_t written = 0;
  for (std::size_t index = 0; index < runs_.size(); ++index) {
    if (edits[index].empty()) continue;
    write_buffered(written, runs_[index].start_event);
    write_run(runs_[index], edits[index]);
    written = runs_[index].end_event + 1;
  }
  write_buffered(written, events_.size());
}

// The run's start tag, kept as read but for xml:space="preserve" added when it has no xml:space of its
// own (so that a value's spaces survive), then its new text as one piece of character data, then its
// end tag as read.
void PartRewriter::write_run(const TextRun& run, const std::vector<RunEdit>& edits) {
  const XmlEvent& start_tag = events_[run.start_event];
  if (xml_tag_has_attribute(start_tag, "xml:space")) {
    out_.append(start_tag.raw);
  } else {
    out_.append(start_tag.raw.substr(0, start_tag.attributes_end));
    out_.append(" xml:space=\"preserve\"");
    out_.append(start_tag.raw.substr(start_tag.attributes_end));
  }
  const std::string_view text =
      std::string_view(joined_).substr(run.text_start, run.text_end - run.text_start);
  std::string new_text;
  std::size_t copied = 0;
  for (const RunEdit& edit : edits) {
    new_text.append(text.substr(copied, edit.start - copied));
    new_text.append(edit.text);
    copied = edit.end;
  }
  new_text.append(text.substr(copied));
  append_xml_escaped(new_text, out_);
  append_xml_event(events_[run.end_event], out_);
}

std::string PartRewriter::finish() && {
  // The tokenizer fails a part that ends inside an element, so no paragraph is open here; were one
  // open, its events would still be written rather than lost.
  if (paragraph_open_) write_buffered(0, events_.size());
  return std::move(out_);
}

}  // namespace

std::expected<std::string, TemplateFillError> rewrite_template_part(std::string_view xml,
                                                                    const TemplateValues& values) {
  PartRewriter rewriter(xml.size(), values);
  XmlPullTokenizer tokenizer(xml);
  while (true) {
    const auto event = tokenizer.next();
    if (!event) return std::unexpected(TemplateFillError::RewriteFailed);
    if (!*event) return std::move(rewriter).finish();
    rewriter.take(**event);
  }
}

std::expected<Bytes, TemplateFillError> fill_docx_template(ByteView bytes, bool is_text,
                                                           const TemplateValues& values) {
  if (is_text) {
    const std::string_view text = as_text_view(bytes);
    if (!is_well_formed_utf8(text)) return std::unexpected(TemplateFillError::RewriteFailed);
    const std::string filled = substitute_placeholders(text, values);
    return Bytes(filled.begin(), filled.end());
  }

  auto archive = ZipReader::open(bytes);
  if (!archive) return std::unexpected(TemplateFillError::RewriteFailed);
  bool has_body = false;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    has_body = has_body || archive->entry_name(index) == docx_body_part;
  }
  if (!has_body) return std::unexpected(TemplateFillError::RewriteFailed);

  auto writer = ZipWriter::create();
  if (!writer) return std::unexpected(TemplateFillError::RewriteFailed);
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto content = archive->read_entry(index);
    if (!content) return std::unexpected(TemplateFillError::RewriteFailed);
    const std::string& name = archive->entry_name(index);
    std::string written = std::move(*content);
    if (docx_zip_entry_filter(name)) {
      auto rewritten = rewrite_template_part(written, values);
      if (!rewritten) return std::unexpected(TemplateFillError::RewriteFailed);
      written = std::move(*rewritten);
    }
    if (!writer->add_entry(name, std::move(written)))
      return std::unexpected(TemplateFillError::RewriteFailed);
  }
  auto filled = writer->finish();
  if (!filled) return std::unexpected(TemplateFillError::RewriteFailed);
  return std::move(*filled);
}

}  // namespace nuvra
