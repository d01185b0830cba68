/*
 * Joins the lines into one string and finds them again by their 32-bit start offsets. A line ends
 * where the next one starts, so no lengths are stored. Appending goes through own(), which gives
 * the list data of its own before anything is written.
 */
#include "imprinta/production/list_lines.hpp"

#include <limits>
#include <stdexcept>

namespace imprinta {

ListLines::ListLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

ListLines::ListLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) push_back(line);
}

ListLines ListLines::from_text(std::string text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("list text too long");
  auto data = std::make_shared<Data>();
  std::size_t count = 0;
  for (char c : text) count += c == '\n';
  // An unended last line has no "\n" to be counted by: "a\nbc" has one, yet holds two lines, with
  // starts 0 and 2.
  if (!text.empty() && text.back() != '\n') ++count;
  data->starts.reserve(count);
  for (std::size_t at = 0; at < text.size();) {
    data->starts.push_back(static_cast<std::uint32_t>(at));
    const std::size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  text.shrink_to_fit();
  data->text = std::move(text);
  ListLines lines;
  lines.data_ = std::move(data);
  return lines;
}

std::string_view ListLines::operator[](std::size_t i) const {
  const Data& data = *data_;
  const std::size_t begin = data.starts.at(i);
  const std::size_t end = i + 1 < data.starts.size() ? data.starts[i + 1] : data.text.size();
  return std::string_view(data.text).substr(begin, end - begin);
}

ListLines::Data& ListLines::own() {
  if (!data_) {
    data_ = std::make_shared<Data>();
  } else if (data_.use_count() > 1) {
    data_ = std::make_shared<Data>(*data_);
  }
  return *data_;
}

void ListLines::push_back(std::string_view line) {
  Data& data = own();
  // Tested before either member grows, so a refused line leaves the lines as they were.
  if (data.text.size() + line.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("list text too long");
  }
  data.starts.push_back(static_cast<std::uint32_t>(data.text.size()));
  data.text += line;
}

std::size_t ListLines::memory_bytes() const {
  if (!data_) return 0;
  // Lists sharing the data each report it in full.
  return data_->text.capacity() + data_->starts.capacity() * sizeof(std::uint32_t);
}

bool operator==(const ListLines& a, const ListLines& b) {
  // Equal sizes keep b[i] in range, and two empty lists never reach operator[], which needs data_
  // set.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool operator==(const ListLines& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace imprinta
