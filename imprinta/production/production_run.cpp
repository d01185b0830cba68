// The production run: one page per list record (the preview: the first only), written whole at
// the end, in print mode merged onto the template when the option is ticked.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "imprinta/production/production.hpp"
#include "imprinta/production/text_blocks.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta {
namespace {

using toolkit::kNotChosen;

// pdf/ and data/ in the working folder, created when missing; the cause in Russian when
// one cannot be made (a file of that name, a read-only disk).
void ensure_folders() {
  for (const char* name : {"pdf", "data"}) {
    const std::filesystem::path folder = platform::working_dir() / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error)) {
      error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
      const int code = error.value() == ENOTDIR || error.value() == EEXIST ? EEXIST : error.value();
      const std::string cause = code == EEXIST ? "на этом месте файл с таким же именем" : platform::system_cause(code);
      throw toolkit::UserError("Не удалось создать папку «" + folder.string() + "»: " + cause + ".");
    }
  }
}

void write_document(doc::PdfWriter& pdf, const std::filesystem::path& path,
                    toolkit::PrintProgress* progress = nullptr) {
  try {
    pdf.output(path.string(), progress);
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(error.what());  // the writer's message names the file and the cause
  }
}

ProductionResult run(const ProductionInput& input, std::ostream& console, toolkit::PrintProgress& progress,
                     std::unique_ptr<doc::PdfWriter>& writer) {
  const bool sample = input.mode == "sample";
  if (!sample && input.mode != "print") throw std::invalid_argument("print_pdf: mode must be sample or print");
  if (!sample) {
    check_template_choice(input);
    check_result_file();
  }
  const bool template_chosen = input.filename_maket != kNotChosen;
  const std::filesystem::path data = platform::working_dir() / "data";

  const int width = toolkit::page_side(input.page_sizeX, "Ширина");
  const int height = toolkit::page_side(input.page_sizeY, "Высота");
  console << "Поехали\n";
  // The format is never exchanged: every page is exactly width x height, whatever the
  // orientation chosen in the page section.
  writer = std::make_unique<doc::PdfWriter>(
      "P", std::pair<double, double>{static_cast<double>(width), static_cast<double>(height)});
  doc::PdfWriter& pdf = *writer;
  pdf.set_auto_page_break(false, 0);
  console << "Общее кол-во записей: " << input.total_people << '\n';

  text_blocks::PageFiller filler(pdf, input, console);
  ProductionResult result;
  const auto template_picture = [&] {
    if (!sample || !template_chosen) return;
    const std::filesystem::path picture = data / "maket_p.png";
    try {
      pdf.image(picture.string(), (width - input.maketXmm) / 2.0, (height - input.maketYmm) / 2.0, input.maketXmm);
    } catch (const doc::PdfError& error) {
      // The writer's message names the picture; choosing the template again makes it anew.
      throw toolkit::UserError(std::string(error.what()) + "\n\nВыберите макет заново.");
    }
  };

  // Records beyond the lines held cannot be laid out; the count never exceeds them.
  const int records = std::max(0, std::min(input.total_people, static_cast<int>(input.list_csv.size()) - 1));
  if (records == 0) {
    filler.start_page(false);
    template_picture();
    filler.fixed_blocks();
  } else {
    for (int line = 1; line <= records; ++line) {
      if (!sample) progress.page(line - 1, records);
      filler.start_page(true);
      template_picture();
      filler.fixed_blocks();
      result.last_split = filler.variable_blocks(static_cast<std::size_t>(line));
      if (sample) break;
    }
  }
  result.pages = pdf.page_count();

  if (sample) {
    console << "Создан превью\n";
    ensure_folders();
    result.output = data / "sample_p.pdf";
    write_document(pdf, result.output);
    return result;
  }

  console << "Создан PDF\n";
  ensure_folders();
  result.output = platform::working_dir() / "pdf" / "Imprinted.pdf";
  if (input.maket_vopros) {
    const std::filesystem::path layer = data / "Imprinted_.pdf";
    write_document(pdf, layer, &progress);
    try {
      skleyka_pdf(platform::resolve(input.filename_maket), layer, result.output, width, height, &progress);
    } catch (const toolkit::PrintStopped&) {
      // The text layer of a stopped print is no file of the user's: it goes with the print.
      std::error_code ignored;
      std::filesystem::remove(layer, ignored);
      throw;
    }
  } else {
    write_document(pdf, result.output, &progress);
  }
  return result;
}

}  // namespace

void check_template_choice(const ProductionInput& input) {
  if (input.mode == "print" && input.maket_vopros && input.filename_maket == kNotChosen) {
    throw toolkit::UserError(toolkit::kNoTemplateMessage);
  }
}

void check_result_file() {
  const std::filesystem::path result = platform::working_dir() / "pdf" / "Imprinted.pdf";
  const int problem = toolkit::result_file_problem(result);
  if (problem == 0) return;
  // Closing a file in another program mends neither a folder in its place nor a read-only
  // disk: those are named as they are.
  if (problem == EISDIR || problem == EROFS) {
    throw toolkit::UserError("Не удалось записать файл «" + result.string() + "»: " + platform::system_cause(problem) +
                             ".");
  }
  throw toolkit::UserError(kResultOpenMessage);
}

ProductionResult print_pdf(const ProductionInput& input, std::ostream& console) {
  toolkit::PrintProgress none;
  return print_pdf(input, console, none);
}

ProductionResult print_pdf(const ProductionInput& input, std::ostream& console, toolkit::PrintProgress& progress) {
  std::unique_ptr<doc::PdfWriter> writer;
  return print_pdf(input, console, progress, writer);
}

ProductionResult print_pdf(const ProductionInput& input, std::ostream& console, toolkit::PrintProgress& progress,
                           std::unique_ptr<doc::PdfWriter>& writer) {
  try {
    return run(input, console, progress, writer);
  } catch (const doc::PdfError& error) {
    // Any other refusal of the writer (a text it cannot draw, for one) still reaches the user.
    throw toolkit::UserError(std::string("Не удалось создать PDF: ") + error.what());
  }
}

}  // namespace imprinta
