// The two alignment states of a text row and what each shows.
#include "imprinta/text_rows/text_rows.hpp"

namespace imprinta::text_rows {

Alignment alignment_from_word(std::string_view word) {
  return word == kAlignCentredWord ? Alignment::centred : Alignment::free;
}

std::string alignment_word(Alignment alignment) {
  return std::string(alignment == Alignment::centred ? kAlignCentredWord : kAlignFreeWord);
}

std::string alignment_code(Alignment alignment) { return alignment == Alignment::centred ? "C" : "L"; }

int alignment_index(Alignment alignment) { return alignment == Alignment::centred ? 1 : 0; }

RowAlignment apply_alignment(std::string_view word, std::string_view x_text) {
  const Alignment alignment = alignment_from_word(word);
  const bool centred = alignment == Alignment::centred;
  // The writer centres between X and the right page edge: only X 0 centres on the page,
  // so a centred row never keeps a stored or typed X behind its greyed entry.
  return RowAlignment{alignment, alignment_index(alignment), alignment_code(alignment),
                      std::string(centred ? "disabled" : "normal"), std::string(centred ? "0" : x_text)};
}

}  // namespace imprinta::text_rows
