// The template merge of a page file read object by object. qpdf would hold every page of
// the file, with its dictionaries, until the result is written (several kilobytes a page);
// here the cross-reference tables are read, each page and its resources are parsed alone
// and rewritten, and every other object is copied byte for byte, in file order.
#include "toolkit/doc/pdf_layer_merge.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <set>
#include <string_view>
#include <vector>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/platform/files.hpp"

namespace doc::detail {

std::string pdf_number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out = text;
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

namespace {

// The file is not of the plain form: the caller takes the general way. Never leaves this file.
struct NotPlain {};

// Reads a file by offset.
class FileReader {
 public:
  explicit FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) throw NotPlain{};
    size_ = info.st_size;
  }
  ~FileReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::int64_t size() const { return size_; }

  // Bytes [from, from + count), fewer at the end of the file.
  std::string read(std::int64_t from, std::size_t count) const {
    from = std::clamp<std::int64_t>(from, 0, size_);
    count = std::size_t(std::min<std::int64_t>(std::int64_t(count), size_ - from));
    std::string out(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::pread(fd_, out.data() + done, count - done, off_t(from + std::int64_t(done)));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) throw NotPlain{};
      done += std::size_t(got);
    }
    return out;
  }

 private:
  int fd_;
  std::int64_t size_ = 0;
};

// A window on the file for reading it front to back in large pieces.
class Window {
 public:
  explicit Window(const FileReader& file) : file_(file) {}
  std::string_view get(std::int64_t from, std::int64_t to) {
    if (from < start_ || to > start_ + std::int64_t(buffer_.size())) {
      start_ = from;
      buffer_ = file_.read(from, std::size_t(std::max<std::int64_t>(to - from, kPiece)));
      if (start_ + std::int64_t(buffer_.size()) < to) throw NotPlain{};
    }
    return std::string_view(buffer_).substr(std::size_t(from - start_), std::size_t(to - from));
  }

 private:
  static constexpr std::int64_t kPiece = 4 << 20;
  const FileReader& file_;
  std::string buffer_;
  std::int64_t start_ = 0;
};

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// "N G obj" at the start of `text` for the given numbers: the position after "obj", or npos.
std::size_t after_object_header(std::string_view text, int number, int generation) {
  const std::string head = std::to_string(number) + " " + std::to_string(generation) + " obj";
  if (text.substr(0, head.size()) != head) return std::string_view::npos;
  if (text.size() > head.size() && !is_space(text[head.size()]) && text[head.size()] != '<' &&
      text[head.size()] != '[') {
    return std::string_view::npos;
  }
  return head.size();
}

struct Entry {
  std::int64_t offset = 0;
  int generation = 0;
  bool in_use = false;
};

// Parses object texts in a scratch qpdf document: references stay references ("N G R") and
// are never followed. The scratch document is renewed at checkpoints, when no handle of it
// is held any more, so that the placeholders of the references do not pile up.
class Parser {
 public:
  void checkpoint() {
    if (scratch_ && uses_ < 10000) return;
    scratch_ = std::make_unique<QPDF>();
    scratch_->setSuppressWarnings(true);
    scratch_->emptyPDF();
    uses_ = 0;
  }
  QPDFObjectHandle parse(const std::string& text) {
    ++uses_;
    try {
      return QPDFObjectHandle::parse(scratch_.get(), text, "page file");
    } catch (const std::exception&) {
      throw NotPlain{};
    }
  }

 private:
  std::unique_ptr<QPDF> scratch_;
  int uses_ = 0;
};

// The entries of a dictionary parsed in the scratch document, read without following any
// reference: a reference to an object the scratch document lacks would count as null, and
// qpdf's own lookups and unparse() would drop its key.
using Items = std::map<std::string, QPDFObjectHandle>;

Items items_of(QPDFObjectHandle dict) {
  if (dict.isIndirect() || !dict.isDictionary()) throw NotPlain{};
  return dict.getDictAsMap();
}

// A value written in place (not a reference to another object), when the key is there.
std::optional<QPDFObjectHandle> direct_key(const Items& items, const std::string& key) {
  const auto found = items.find(key);
  if (found == items.end()) return std::nullopt;
  if (found->second.isIndirect()) throw NotPlain{};
  return found->second;
}

std::string reference_text(int number, int generation = 0) {
  return std::to_string(number) + " " + std::to_string(generation) + " R";
}

// A value as PDF text, references as "N G R".
void write_value(QPDFObjectHandle value, std::string& out);

// Dictionary entries with their values already as text.
using Rendered = std::map<std::string, std::string>;

Rendered rendered(const Items& items) {
  Rendered out;
  for (const auto& [key, value] : items) write_value(value, out[key]);
  return out;
}

std::string joined(const Rendered& entries) {
  std::string out = "<<";
  for (const auto& [key, value] : entries) {
    out.append(1, ' ').append(QPDFObjectHandle::newName(key).unparse()).append(1, ' ').append(value);
  }
  return out.append(" >>");
}

void write_value(QPDFObjectHandle value, std::string& out) {
  if (value.isIndirect()) {
    out += reference_text(value.getObjectID(), value.getGeneration());
  } else if (value.isArray()) {
    out += "[";
    for (auto& item : value.getArrayAsVector()) {
      write_value(item, out);
      out += " ";
    }
    out += "]";
  } else if (value.isDictionary()) {
    out += joined(rendered(value.getDictAsMap()));
  } else if (value.isStream()) {
    throw NotPlain{};
  } else {
    out += value.unparse();
  }
}

struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
};

std::optional<Box> box_of(const Items& dict, const std::string& key) {
  auto value = direct_key(dict, key);
  if (!value) return std::nullopt;
  if (!value->isArray() || value->getArrayNItems() != 4) throw NotPlain{};
  double v[4];
  for (int i = 0; i < 4; ++i) {
    auto item = value->getArrayItem(i);
    if (item.isIndirect() || !item.isNumber()) throw NotPlain{};
    v[i] = item.getNumericValue();
    if (!std::isfinite(v[i]) || std::abs(v[i]) > kMaxPageSidePt) throw NotPlain{};
  }
  PdfBox read;
  read.left = v[0];
  read.bottom = v[1];
  read.right = v[2];
  read.top = v[3];
  read = normalised(read);
  return Box{read.left, read.bottom, read.right, read.top};
}

// The file: its cross-reference entries, the newest trailer, the ends of the objects.
struct PlainFile {
  std::vector<Entry> entries;         // by object number
  std::vector<std::int64_t> borders;  // every object start and table start, and the file's end
  std::string root, info;             // "N G R" of the trailer
  int root_number = 0;                // the catalog's object number
  std::string version;                // of the header

  // The end of the object that starts at `offset`: the next border.
  std::int64_t end_of(std::int64_t offset) const { return *std::upper_bound(borders.begin(), borders.end(), offset); }
};

// The cross-reference tables of a plain file read from the newest to the oldest, into `plain`:
// the newest entry of each object wins, the first trailer names the catalog and the size.
class TableReading {
 public:
  TableReading(const FileReader& file, PlainFile& plain, toolkit::PrintProgress* progress)
      : file_(file), window_(file), plain_(plain), progress_(progress) {}

  // The table at `section`, its subsections and its trailer; the offset of the previous table
  // (/Prev), or nullopt for the oldest.
  std::optional<std::int64_t> read(std::int64_t section, Parser& parser) {
    plain_.borders.push_back(section);
    at_ = section;
    std::string first = line();
    while (!first.empty() && is_space(first.back())) first.pop_back();
    if (first != "xref") throw NotPlain{};  // a cross-reference stream: not the plain form
    while (read_subsection()) {
    }
    return read_trailer(parser);
  }

 private:
  // One line, without its end; at_ moves past it.
  std::string line() {
    std::string text;
    while (true) {
      const std::string_view piece = window_.get(at_, std::min(at_ + 256, file_.size()));
      const auto end = piece.find_first_of("\r\n");
      if (end != std::string_view::npos) {
        text.append(piece.substr(0, end));
        at_ += std::int64_t(end) + 1;
        if (piece[end] == '\r' && end + 1 < piece.size() && piece[end + 1] == '\n') ++at_;
        return text;
      }
      if (piece.empty() || text.size() > 4096) throw NotPlain{};
      text.append(piece);
      at_ += std::int64_t(piece.size());
    }
  }

  // One subsection: its header line and rows. False at the trailer (at_ back at its line).
  bool read_subsection() {
    const std::string header = line();
    if (header.rfind("trailer", 0) == 0) {
      at_ -= std::int64_t(header.size()) + 1;
      return false;
    }
    long long start = 0, count = 0;
    char extra = 0;
    // The bound is checked without adding: a start near the type's limit would overflow.
    if (std::sscanf(header.c_str(), "%lld %lld %c", &start, &count, &extra) != 2 || start < 0 || count < 0 ||
        start > 50'000'000 || count > 50'000'000 - start) {
      throw NotPlain{};
    }
    // Every entry is 20 bytes: 10 digits of offset, 5 of generation, "n" or "f", two ends.
    const std::string_view rows = window_.get(at_, at_ + 20 * count);
    at_ += 20 * count;
    grow(std::size_t(start + count));
    for (long long i = 0; i < count; ++i) {
      // A million pages make millions of rows: the stop is looked at as they are read.
      if (progress_ != nullptr && i % 65536 == 65535) progress_->tick();
      const std::string_view row = rows.substr(std::size_t(20 * i), 20);
      if (row[10] != ' ' || row[16] != ' ' || (row[17] != 'n' && row[17] != 'f')) throw NotPlain{};
      const std::int64_t offset = std::strtoll(std::string(row.substr(0, 10)).c_str(), nullptr, 10);
      const int generation = int(std::strtol(std::string(row.substr(11, 5)).c_str(), nullptr, 10));
      const bool in_use = row[17] == 'n';
      if (in_use) plain_.borders.push_back(offset);
      const auto number = std::size_t(start + i);
      if (known_[number]) continue;  // a newer table has it
      known_[number] = true;
      plain_.entries[number] = {offset, generation, in_use};
    }
    return true;
  }

  // The trailer dictionary, between "trailer" and "startxref"; the newest one names the catalog,
  // the information dictionary and the size.
  std::optional<std::int64_t> read_trailer(Parser& parser) {
    const std::string_view rest = window_.get(at_, std::min(at_ + 4096, file_.size()));
    const auto open = rest.find("trailer");
    const auto close = rest.find("startxref");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) throw NotPlain{};
    parser.checkpoint();
    const Items trailer = items_of(parser.parse(std::string(rest.substr(open + 7, close - open - 7))));
    if (trailer.count("/Encrypt") || trailer.count("/XRefStm")) throw NotPlain{};
    if (newest_) {
      const auto root = trailer.find("/Root");
      if (root == trailer.end() || !root->second.isIndirect()) throw NotPlain{};
      plain_.root = reference_text(root->second.getObjectID(), root->second.getGeneration());
      plain_.root_number = root->second.getObjectID();
      if (const auto info = trailer.find("/Info"); info != trailer.end()) {
        if (!info->second.isIndirect()) throw NotPlain{};
        plain_.info = reference_text(info->second.getObjectID(), info->second.getGeneration());
      }
      auto size = direct_key(trailer, "/Size");
      if (!size || !size->isInteger() || size->getIntValue() < 1 || size->getIntValue() > 50'000'000) throw NotPlain{};
      grow(std::size_t(size->getIntValue()));
      newest_ = false;
    }
    auto previous = direct_key(trailer, "/Prev");
    if (!previous) return std::nullopt;
    if (!previous->isInteger()) throw NotPlain{};
    return previous->getIntValue();
  }

  // Room for objects below `count`.
  void grow(std::size_t count) {
    if (plain_.entries.size() < count) {
      plain_.entries.resize(count);
      known_.resize(count);
    }
  }

  const FileReader& file_;
  Window window_;
  PlainFile& plain_;
  toolkit::PrintProgress* progress_;
  std::vector<bool> known_;  // objects a newer table has given
  std::int64_t at_ = 0;
  bool newest_ = true;
};

// The header's version ("1.4"); NotPlain without a PDF header.
std::string header_version(const FileReader& file) {
  const std::string head = file.read(0, 16);
  if (head.rfind("%PDF-", 0) != 0) throw NotPlain{};
  std::string version = head.substr(5, 3);
  if (version.size() != 3 || version[1] != '.') throw NotPlain{};
  return version;
}

// The offset the last "startxref" of the file's end gives.
std::int64_t last_table(const FileReader& file) {
  const std::string tail = file.read(std::max<std::int64_t>(0, file.size() - 1024), 1024);
  const auto mark = tail.rfind("startxref");
  if (mark == std::string::npos) throw NotPlain{};
  return std::strtoll(tail.c_str() + mark + 9, nullptr, 10);
}

PlainFile read_structure(const FileReader& file, Parser& parser, toolkit::PrintProgress* progress) {
  PlainFile plain;
  plain.version = header_version(file);
  std::optional<std::int64_t> section = last_table(file);
  std::set<std::int64_t> visited;
  TableReading tables(file, plain, progress);
  while (section) {
    if (*section <= 0 || *section >= file.size() || !visited.insert(*section).second || visited.size() > 1000) {
      throw NotPlain{};
    }
    section = tables.read(*section, parser);
  }
  if (progress != nullptr) progress->tick();
  plain.borders.push_back(file.size());
  std::sort(plain.borders.begin(), plain.borders.end());
  if (progress != nullptr) progress->tick();
  plain.borders.erase(std::unique(plain.borders.begin(), plain.borders.end()), plain.borders.end());
  for (const Entry& entry : plain.entries) {
    if (entry.in_use && (entry.offset <= 0 || entry.offset >= file.size())) throw NotPlain{};
  }
  return plain;
}

// The text of object `number`: what stands between "obj" and its last "endobj".
struct ObjectText {
  std::string body;
  bool stream = false;
};

ObjectText object_text(const FileReader& file, const PlainFile& plain, int number) {
  if (number <= 0 || std::size_t(number) >= plain.entries.size()) throw NotPlain{};
  const Entry& entry = plain.entries[std::size_t(number)];
  if (!entry.in_use) throw NotPlain{};
  const std::int64_t end = plain.end_of(entry.offset);
  const std::string span = file.read(entry.offset, std::size_t(end - entry.offset));
  const std::size_t start = after_object_header(span, number, entry.generation);
  const std::size_t stop = span.rfind("endobj");
  if (start == std::string::npos || stop == std::string::npos || stop < start) throw NotPlain{};
  ObjectText out;
  out.body = span.substr(start, stop - start);
  std::size_t last = out.body.size();
  while (last > 0 && is_space(out.body[last - 1])) --last;
  out.stream = last >= 9 && out.body.compare(last - 9, 9, "endstream") == 0;
  return out;
}

// Resources of the writer's usual form, a dictionary without XObjects, get the template as
// "/Tpl0" put in front of their entries, without parsing them: "<< /XObject << /Tpl0 F 0 R >>"
// followed by the rest as it is. nullopt for anything else.
std::optional<std::string> with_template_added(const std::string& body, const std::string& form_reference) {
  std::size_t start = 0;
  while (start < body.size() && is_space(body[start])) ++start;
  std::size_t end = body.size();
  while (end > start && is_space(body[end - 1])) --end;
  if (body.compare(start, 2, "<<") != 0 || end < start + 4 || body.compare(end - 2, 2, ">>") != 0) return std::nullopt;
  // A name may be written with #-escapes, and a % may start a comment: both are left to the parser.
  if (body.find("/XObject") != std::string::npos || body.find_first_of("%#") != std::string::npos) return std::nullopt;
  std::string out = "<< /XObject << /Tpl0 ";
  out.append(form_reference).append(" >>").append(body, start + 2, end - start - 2);
  return out;
}

int number_of(const QPDFObjectHandle& reference) {
  if (!reference.isIndirect()) throw NotPlain{};
  return reference.getObjectID();
}

// The template's objects written out with numbers from `first` on: the form first.
class TemplateWriter {
 public:
  explicit TemplateWriter(int first) : next_(first) {}

  std::vector<std::pair<int, std::string>> write(QPDFObjectHandle form) {
    number(form);
    std::vector<std::pair<int, std::string>> out;
    while (!queue_.empty()) {
      QPDFObjectHandle object = queue_.front();
      queue_.pop_front();
      std::string text;
      if (object.isStream()) {
        const auto data = object.getRawStreamData();
        auto dict = object.getDict();
        text += "<<";
        for (const auto& key : dict.getKeys()) {
          if (key == "/Length") continue;
          text += QPDFObjectHandle::newName(key).unparse() + " ";
          value(dict.getKey(key), text);
          text += "\n";
        }
        text += "/Length " + std::to_string(data->getSize()) + " >>\nstream\n";
        text.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        text += "\nendstream";
      } else {
        body(object, text);
      }
      out.emplace_back(numbers_.at(object.getObjGen()), std::move(text));
    }
    return out;
  }
  int next() const { return next_; }

 private:
  int number(QPDFObjectHandle object) {
    const auto [found, added] = numbers_.emplace(object.getObjGen(), next_);
    if (added) {
      ++next_;
      queue_.push_back(object);
    }
    return found->second;
  }
  void value(QPDFObjectHandle object, std::string& out) {
    if (object.isIndirect()) {
      out += std::to_string(number(object)) + " 0 R";
    } else {
      body(object, out);
    }
  }
  void body(QPDFObjectHandle object, std::string& out) {
    if (object.isArray()) {
      out += "[";
      for (int i = 0; i < object.getArrayNItems(); ++i) {
        if (i > 0) out += " ";
        value(object.getArrayItem(i), out);
      }
      out += "]";
    } else if (object.isDictionary()) {
      out += "<<";
      for (const auto& key : object.getKeys()) {
        out += QPDFObjectHandle::newName(key).unparse() + " ";
        value(object.getKey(key), out);
        out += " ";
      }
      out += ">>";
    } else if (object.isStream()) {
      throw NotPlain{};  // streams are always objects of their own
    } else {
      out += object.unparse();
    }
  }

  int next_;
  std::map<QPDFObjGen, int> numbers_;
  std::deque<QPDFObjectHandle> queue_;
};

std::string higher(const std::string& a, const std::string& b) {
  const auto parts = [](const std::string& v) {
    int major = 1, minor = 3;
    std::sscanf(v.c_str(), "%d.%d", &major, &minor);
    return std::make_pair(major, minor);
  };
  return parts(a) < parts(b) ? b : a;
}

// Writes to a FILE with the count of bytes written, and the cause of a failed write.
class Output {
 public:
  explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw PdfError(platform::system_cause(errno));
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  ~Output() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  void put(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      throw PdfError(platform::system_cause(errno));
    }
    written_ += std::int64_t(bytes.size());
  }
  std::int64_t written() const { return written_; }
  void close() {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) throw PdfError(platform::system_cause(errno));
  }

 private:
  std::FILE* file_;
  std::int64_t written_ = 0;
};

}  // namespace

// The objects in use of `plain` by their offset in the file: the order they are read and written in.
std::vector<std::pair<std::int64_t, int>> objects_by_offset(const PlainFile& plain) {
  std::vector<std::pair<std::int64_t, int>> order;
  for (int n = 1; n < int(plain.entries.size()); ++n) {
    if (plain.entries[std::size_t(n)].in_use) order.emplace_back(plain.entries[std::size_t(n)].offset, n);
  }
  std::sort(order.begin(), order.end());
  return order;
}

// Every object in use begins where the tables say.
void check_object_headers(const FileReader& file, const PlainFile& plain, toolkit::PrintProgress* progress) {
  Window window(file);
  for (const auto& [offset, n] : objects_by_offset(plain)) {
    if (progress != nullptr) progress->tick();
    const std::string_view head = window.get(offset, std::min(offset + 32, plain.end_of(offset)));
    if (after_object_header(head, n, plain.entries[std::size_t(n)].generation) == std::string_view::npos) {
      throw NotPlain{};
    }
  }
}

// The merge's new objects and the objects it changes, made from the page tree: each page laid on
// the sheet with the template drawn under it. Throws NotPlain for anything the plain way does
// not take.
class LayerRewrite {
 public:
  LayerRewrite(const FileReader& file, const PlainFile& plain, Parser& parser, double sheet_width_pt,
               double sheet_height_pt, double tx, double ty)
      : file_(file),
        plain_(plain),
        parser_(parser),
        size_(int(plain.entries.size())),
        tx_(tx),
        ty_(ty),
        sheet_("[0 0 " + pdf_number(sheet_width_pt) + " " + pdf_number(sheet_height_pt) + "]") {}

  // The template's objects, numbered after the file's own, and the closing stream every page ends with.
  void add_template(QPDFObjectHandle form) {
    TemplateWriter templates(size_);
    try {
      added = templates.write(form);
    } catch (const NotPlain&) {
      throw;
    } catch (const std::exception&) {
      throw NotPlain{};
    }
    form_reference_ = reference_text(size_);
    next_ = templates.next();
    suffix_number_ = next_++;
    added.emplace_back(suffix_number_, "<< /Length 3 >>\nstream\n\nQ\n\nendstream");
    changed.resize(std::size_t(size_));
  }

  // The page tree, depth first: the pages in their order.
  void rewrite_pages(toolkit::PrintProgress* progress) {
    parser_.checkpoint();
    const Items catalog = items_of(parser_.parse(object_text(file_, plain_, plain_.root_number).body));
    const auto pages = catalog.find("/Pages");
    if (pages == catalog.end()) throw NotPlain{};
    std::vector<int> stack{number_of(pages->second)};
    std::vector<bool> seen(static_cast<std::size_t>(size_));
    while (!stack.empty()) {
      if (progress != nullptr) progress->tick();
      const int node_number = stack.back();
      stack.pop_back();
      if (node_number <= 0 || node_number >= size_ || seen[std::size_t(node_number)]) throw NotPlain{};
      seen[std::size_t(node_number)] = true;
      parser_.checkpoint();
      const ObjectText node_text = object_text(file_, plain_, node_number);
      if (node_text.stream) throw NotPlain{};
      const Items node = items_of(parser_.parse(node_text.body));
      auto type = direct_key(node, "/Type");
      const bool is_pages = type ? type->isNameAndEquals("/Pages") : node.count("/Kids") > 0;
      if (!is_pages) {
        rewrite_page(node_number, node);
        continue;
      }
      // Attributes a page would inherit from here: the general way handles them.
      for (const char* key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
        if (node.count(key)) throw NotPlain{};
      }
      auto kids = direct_key(node, "/Kids");
      if (!kids || !kids->isArray()) throw NotPlain{};
      const auto items = kids->getArrayAsVector();
      for (auto kid = items.rbegin(); kid != items.rend(); ++kid) stack.push_back(number_of(*kid));
    }
    if (openings_.empty()) throw NotPlain{};  // no page found
  }

  std::vector<std::string> changed;  // new text of an object by number; empty: copied as it is
  std::vector<std::pair<int, std::string>> added;

 private:
  void rewrite_page(int node_number, const Items& node) {
    const auto media = box_of(node, "/MediaBox");
    if (!media) throw NotPlain{};
    const Box crop = box_of(node, "/CropBox").value_or(*media);
    box_of(node, "/TrimBox");
    Rendered page = rendered(node);
    const std::string name = template_name(node, page);
    const int opening_number = opening(name, crop);
    const std::string streams = content_streams(node);
    page["/Contents"] = "[" + reference_text(opening_number) + streams + " " + reference_text(suffix_number_) + "]";
    page["/MediaBox"] = sheet_;
    for (const char* key : {"/CropBox", "/TrimBox", "/BleedBox", "/ArtBox", "/Rotate"}) page.erase(key);
    changed[std::size_t(node_number)] = joined(page);
  }

  // The page's resources with the template under a name of its own, and that name. Resources of
  // their own object are changed once, for every page that shares them.
  std::string template_name(const Items& node, Rendered& page) {
    std::string name;
    const auto with_template = [&](const Items& resources) {
      Items xobjects;
      if (auto existing = direct_key(resources, "/XObject")) xobjects = items_of(*existing);
      for (int n = 0;; ++n) {
        name = "/Tpl" + std::to_string(n);
        if (!xobjects.count(name)) break;
      }
      Rendered entries = rendered(resources);
      Rendered names = rendered(xobjects);
      names[name] = form_reference_;
      entries["/XObject"] = joined(names);
      return joined(entries);
    };
    const auto resources = node.find("/Resources");
    if (resources == node.end()) {
      page["/Resources"] = with_template({});
      return name;
    }
    if (!resources->second.isIndirect()) {
      page["/Resources"] = with_template(items_of(resources->second));
      return name;
    }
    const int resources_number = number_of(resources->second);
    auto done = resource_names_.find(resources_number);
    if (done == resource_names_.end()) {
      const ObjectText text = object_text(file_, plain_, resources_number);
      if (text.stream) throw NotPlain{};
      if (auto quick = with_template_added(text.body, form_reference_)) {
        name = "/Tpl0";
        changed[std::size_t(resources_number)] = std::move(*quick);
      } else {
        changed[std::size_t(resources_number)] = with_template(items_of(parser_.parse(text.body)));
      }
      done = resource_names_.emplace(resources_number, name).first;
    }
    return done->second;
  }

  // The stream that draws the template `name` and opens the page's clip to `crop`: one for each
  // name and clip, shared by the pages that have both.
  int opening(const std::string& name, const Box& crop) {
    const std::string clip = pdf_number(crop.left) + " " + pdf_number(crop.bottom) + " " +
                             pdf_number(crop.right - crop.left) + " " + pdf_number(crop.top - crop.bottom) +
                             " re W n\n";
    int& number = openings_[name + " " + clip];
    if (number == 0) {
      number = next_++;
      const std::string data =
          "q 1 0 0 1 " + pdf_number(tx_) + " " + pdf_number(ty_) + " cm " + name + " Do Q\nq " + clip;
      added.emplace_back(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }
    return number;
  }

  // The page's own content streams as references, each after a blank: only streams in objects of
  // their own, not an array of them kept in an object.
  std::string content_streams(const Items& node) const {
    std::string contents;
    const auto found = node.find("/Contents");
    if (found == node.end()) return contents;
    QPDFObjectHandle old = found->second;
    std::vector<QPDFObjectHandle> streams;
    if (old.isIndirect()) {
      streams.push_back(old);
    } else if (old.isArray()) {
      streams = old.getArrayAsVector();
    } else if (!old.isNull()) {
      throw NotPlain{};
    }
    for (const QPDFObjectHandle& item : streams) {
      const int stream = number_of(item);
      if (stream <= 0 || stream >= size_ || !plain_.entries[std::size_t(stream)].in_use) throw NotPlain{};
      const Entry& entry = plain_.entries[std::size_t(stream)];
      const std::string head =
          file_.read(entry.offset, std::size_t(std::min<std::int64_t>(64, plain_.end_of(entry.offset) - entry.offset)));
      std::size_t body = after_object_header(head, stream, entry.generation);
      if (body == std::string::npos) throw NotPlain{};
      while (body < head.size() && is_space(head[body])) ++body;
      if (head.compare(body, 2, "<<") != 0) throw NotPlain{};
      contents.append(1, ' ').append(reference_text(stream, entry.generation));
    }
    return contents;
  }

  const FileReader& file_;
  const PlainFile& plain_;
  Parser& parser_;
  const int size_;
  const double tx_, ty_;
  const std::string sheet_;
  std::string form_reference_;
  int next_ = 0;
  int suffix_number_ = 0;
  std::map<std::string, int> openings_;        // by name and clip
  std::map<int, std::string> resource_names_;  // resources objects done, with the template's name
};

// The merged file: the objects of `pages_pdf` in their order (changed ones rewritten, the others
// copied byte for byte), the added ones after them, one cross-reference table and the trailer.
void write_plain_merge(const std::string& pages_pdf, const PlainFile& plain, const std::vector<std::string>& changed,
                       const std::vector<std::pair<int, std::string>>& added, const std::string& version,
                       const std::string& out, toolkit::PrintProgress* progress) {
  replace_file(out, [&](const std::string& temp) {
    const FileReader file(pages_pdf);
    Window window(file);
    Output output(temp);
    output.put("%PDF-" + version + "\n%\xBF\xF7\xA2\xFE\n");
    const int size = int(plain.entries.size());
    std::vector<std::int64_t> offsets(std::size_t(size) + added.size() + 1, -1);
    std::vector<int> generations(offsets.size(), 0);
    for (const auto& [offset, n] : objects_by_offset(plain)) {
      if (progress != nullptr) progress->tick();
      offsets[std::size_t(n)] = output.written();
      generations[std::size_t(n)] = plain.entries[std::size_t(n)].generation;
      const std::string& text = changed[std::size_t(n)];
      if (!text.empty()) {
        output.put(std::to_string(n) + " " + std::to_string(generations[std::size_t(n)]) + " obj\n" + text +
                   "\nendobj\n");
        continue;
      }
      const std::string_view span = window.get(offset, plain.end_of(offset));
      output.put(span);
      if (span.empty() || !is_space(span.back())) output.put("\n");
    }
    for (const auto& [n, text] : added) {
      offsets[std::size_t(n)] = output.written();
      output.put(std::to_string(n) + " 0 obj\n" + text + "\nendobj\n");
    }
    const int total = size + int(added.size());
    const std::int64_t xref = output.written();
    std::string table = "xref\n0 " + std::to_string(total) + "\n0000000000 65535 f \n";
    for (int n = 1; n < total; ++n) {
      char row[32];
      if (offsets[std::size_t(n)] >= 0) {
        std::snprintf(row, sizeof row, "%010lld %05d n \n", static_cast<long long>(offsets[std::size_t(n)]),
                      generations[std::size_t(n)]);
      } else {
        std::snprintf(row, sizeof row, "0000000000 00001 f \n");
      }
      table += row;
      if (table.size() > (1 << 20)) {
        // A million pages make millions of rows, a second of them: the stop is looked at per
        // megabyte.
        if (progress != nullptr) progress->tick();
        output.put(table);
        table.clear();
      }
    }
    table += "trailer\n<< /Size " + std::to_string(total) + " /Root " + plain.root;
    if (!plain.info.empty()) table += " /Info " + plain.info;
    table += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    output.put(table);
    output.close();
  });
}

bool merge_plain_layer(const std::string& pages_pdf, QPDFObjectHandle form, const std::string& form_version,
                       double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                       toolkit::PrintProgress* progress) {
  std::vector<std::string> changed;
  std::vector<std::pair<int, std::string>> added;
  PlainFile plain;
  try {
    const FileReader file(pages_pdf);
    Parser parser;
    plain = read_structure(file, parser, progress);
    check_object_headers(file, plain, progress);
    LayerRewrite rewrite(file, plain, parser, sheet_width_pt, sheet_height_pt, tx, ty);
    rewrite.add_template(form);
    rewrite.rewrite_pages(progress);
    changed = std::move(rewrite.changed);
    added = std::move(rewrite.added);
  } catch (const NotPlain&) {
    return false;
  }
  write_plain_merge(pages_pdf, plain, changed, added, higher(higher(plain.version, form_version), "1.3"), out,
                    progress);
  return true;
}

}  // namespace doc::detail
