// The lines of a list file held in one piece of text. A list of millions of short lines would
// cost a string object per line; here it costs its text and one offset per line. Copies share
// the text (a snapshot of the list for a run costs nothing); a change makes its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace imprinta {

class ListLines {
 public:
  ListLines() = default;
  // Each item is one line, taken as it stands (its "\n" included when it has one).
  ListLines(std::initializer_list<std::string_view> lines);
  ListLines(const std::vector<std::string>& lines);

  // The lines of a text whose line ends are all "\n": every line keeps its "\n", a last line
  // without one is a line too, and a final "\n" starts no further line. The text is taken over.
  static ListLines from_text(std::string text);

  std::size_t size() const { return data_ ? data_->starts.size() : 0; }
  bool empty() const { return size() == 0; }
  // Line i with its "\n"; valid while this list (or a copy sharing it) lives unchanged.
  std::string_view operator[](std::size_t i) const;
  std::string_view front() const { return (*this)[0]; }

  void push_back(std::string_view line);
  void clear() { data_.reset(); }

  // The bytes the lines hold in memory (text and offsets, with their spare capacity).
  std::size_t memory_bytes() const;

  class const_iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    const_iterator(const ListLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    std::string_view operator*() const { return (*lines_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const ListLines* lines_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const ListLines& a, const ListLines& b);
  friend bool operator==(const ListLines& a, const std::vector<std::string>& b);

 private:
  struct Data {
    std::string text;
    std::vector<std::uint32_t> starts;  // where each line begins in text
  };
  std::shared_ptr<Data> data_;  // never changed while another list shares it
  Data& own();                  // the data, copied first when another list shares it
};

}  // namespace imprinta
