// A print stopped while its file is written after the last page: the writer's output (cairo
// finishing the document, the widths update, the copy into place) and the merge onto the
// template, both the writer's plain form and the general way. Whatever tick the stop comes at,
// nothing is left but the earlier file; a progress that never stops changes no byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <regex>
#include <string>
#include <vector>

#include "support/doc_fixtures.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

// A progress shown at every look, as if each came 100 ms after the last, that asks the stop at
// the `stop_at`-th look of the writing (0: never) and counts the looks.
struct StoppingProgress {
  long long stop_at = 0;
  long long looks = 0;
  toolkit::PrintProgress progress{[this](long long, long long) {
                                    if (!progress.writing()) return;
                                    if (++looks == stop_at) progress.request_stop();
                                  },
                                  std::chrono::nanoseconds(0)};
};

void fill(doc::PdfWriter& pdf, int pages) {
  pdf.set_auto_page_break(false, 0);
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.set_font("Arial", "", 14);
  for (int p = 1; p <= pages; ++p) {
    pdf.add_page();
    pdf.set_xy(20, 40);
    pdf.cell(0, 6, "Страница " + std::to_string(p));
  }
}

// cairo dates the document and qpdf gives it an identifier of the moment; two documents made
// a second apart differ only there.
bool same_but_dated(const std::string& a, const std::string& b) {
  const auto undated = [](const std::string& pdf) {
    const std::string dated = std::regex_replace(pdf, std::regex(R"(/CreationDate \([^)]*\))"), "/CreationDate ()");
    return std::regex_replace(dated, std::regex(R"(/ID \[<[0-9a-f]*><[0-9a-f]*>\])"), "/ID []");
  };
  return undated(a) == undated(b);
}

// The looks of a whole writing, then a stop at the first, a middle and the last of them.
std::vector<long long> stop_points(long long looks) { return {1, std::max(1LL, looks / 2), looks}; }

TEST(PrintStopInTheWriting, TheWriterLeavesOnlyTheEarlierFileAndANeverStoppedProgressChangesNoByte) {
  doc_test::ScratchDir dir;
  const std::string result = dir.file("result.pdf");
  {
    doc::PdfWriter plain("P", {210, 297});
    fill(plain, 300);
    plain.output(dir.file("plain.pdf"));
  }
  StoppingProgress never;
  {
    doc::PdfWriter pdf("P", {210, 297});
    fill(pdf, 300);
    pdf.output(result, &never.progress);
  }
  EXPECT_TRUE(same_but_dated(doc_test::read_file(result), doc_test::read_file(dir.file("plain.pdf"))));
  ASSERT_GT(never.looks, 3) << "the writing is looked at as it goes";
  std::filesystem::remove(dir.file("plain.pdf"));

  doc_test::write_file(result, "earlier result");
  for (const long long at : stop_points(never.looks)) {
    SCOPED_TRACE(at);
    StoppingProgress stopping{at};
    doc::PdfWriter pdf("P", {210, 297});
    fill(pdf, 300);
    EXPECT_THROW(pdf.output(result, &stopping.progress), toolkit::PrintStopped);
    EXPECT_EQ(stopping.looks, at) << "stopped at the look that saw the stop";
    EXPECT_EQ(doc_test::read_file(result), "earlier result");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"result.pdf"}) << "no temporary file left";
  }
}

TEST(PrintStopInTheWriting, TheMergeLeavesOnlyTheEarlierFileAndANeverStoppedProgressChangesNoByte) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"), {{{0, 0, 283.46, 425.2}, {}, {}, 0, "0 0 283 425 re S\n"}});
  {
    doc::PdfWriter pdf("P", {210, 297});
    fill(pdf, 300);
    pdf.output(dir.file("layer.pdf"));
  }
  {
    // The same pages with a cross-reference stream: merged the general way, through qpdf.
    QPDF layer;
    const std::string layer_file = dir.file("layer.pdf"), general_file = dir.file("general.pdf");
    layer.processFile(layer_file.c_str());
    QPDFWriter writer(layer, general_file.c_str());  // keeps the name's pointer until write()
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
  }
  for (const char* pages : {"layer.pdf", "general.pdf"}) {
    SCOPED_TRACE(pages);
    const auto merge = [&](const std::string& out, toolkit::PrintProgress* progress) {
      doc::merge_under_template(dir.file(pages), dir.file("template.pdf"), 0, 595, 841, 155, 207, out, progress);
    };
    merge(dir.file("plain.pdf"), nullptr);
    StoppingProgress never;
    merge(dir.file("result.pdf"), &never.progress);
    EXPECT_TRUE(
        same_but_dated(doc_test::read_file(dir.file("result.pdf")), doc_test::read_file(dir.file("plain.pdf"))));
    ASSERT_GT(never.looks, 3) << "the merge is looked at as it goes";
    std::filesystem::remove(dir.file("plain.pdf"));

    doc_test::write_file(dir.file("result.pdf"), "earlier result");
    for (const long long at : stop_points(never.looks)) {
      SCOPED_TRACE(at);
      StoppingProgress stopping{at};
      EXPECT_THROW(merge(dir.file("result.pdf"), &stopping.progress), toolkit::PrintStopped);
      EXPECT_EQ(doc_test::read_file(dir.file("result.pdf")), "earlier result");
      std::vector<std::string> names = dir.names();
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"general.pdf", "layer.pdf", "result.pdf", "template.pdf"}));
    }
  }
}

TEST(PrintStopInTheWriting, TheLineTellsTheWritingUnderTheLastPage) {
  std::vector<std::pair<long long, long long>> shown;
  toolkit::PrintProgress progress([&](long long done, long long total) { shown.emplace_back(done, total); },
                                  std::chrono::hours(1));
  progress.page(0, 5);
  progress.page(4, 5);
  EXPECT_FALSE(progress.writing());
  progress.tick();  // the first look of the writing shows at once, with every page done
  progress.tick();
  EXPECT_TRUE(progress.writing());
  EXPECT_EQ(shown, (std::vector<std::pair<long long, long long>>{{0, 5}, {5, 5}}));
  EXPECT_EQ(toolkit::writing_progress_text(100000), "Страница 100 000 из 100 000\nЗапись файла…");
  EXPECT_EQ(toolkit::writing_progress_text(0), "Запись файла…");
  progress.request_stop();
  EXPECT_TRUE(progress.pulse());
  EXPECT_THROW(progress.tick(), toolkit::PrintStopped);
}

}  // namespace
