// The page start and the nine text blocks of a production run. Used inside this folder only.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace imprinta::text_blocks {

// One run's page filling: the document, the snapshot and the fonts already registered.
class PageFiller {
 public:
  PageFiller(doc::PdfWriter& pdf, const ProductionInput& input, std::ostream& console)
      : pdf_(pdf), input_(input), console_(console) {}

  // Adds a page, registers the nine fonts (each family once per run), sets the metadata and the
  // margins; on a record page writes block 1's font_record to the console.
  void start_page(bool record_page);
  // Draws the fixed blocks 1 to 4.
  void fixed_blocks();
  // Splits list line `line` and draws variable blocks 5 to 9 for the fields it has; returns the
  // fields.
  std::vector<std::string> variable_blocks(std::size_t line);

 private:
  void draw_block(int number, const std::string& text);

  doc::PdfWriter& pdf_;
  const ProductionInput& input_;
  std::ostream& console_;
  std::set<std::string> registered_;
};

// The name of block n in messages: "постоянного текста 2", "переменного текста 1".
std::string block_name(int number);

}  // namespace imprinta::text_blocks
