// What the print runs of both programs share: the texts of their boxes and loading screen,
// the author written into every document, the rule for a typed sheet side, and the test
// whether an earlier result of the same name can be replaced.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "toolkit/doc/raster.hpp"

namespace toolkit {

// Error box of a print with the template option on and no template chosen.
inline constexpr const char* kNoTemplateMessage =
    "Вы выбрали 'печать макета квитанции', но не выбрали файл макета в формате PDF. \n\n"
    "Выберите файл макета квитанции, затем снова нажмите кнопку 'Распечатать в PDF'.";
// Info box ("Инфо") after a successful print.
inline constexpr const char* kPrintDoneMessage =
    "Файл PDF успешно создан. \nОн лежит в папке 'PDF', в папке с программой. \n"
    "Нажмите кнопку ОК и созданный файл откроется.";
// "Ошибка" box of a print whose result was written while the settings document could not be
// saved; the cause follows.
inline constexpr const char* kSettingsNotSavedMessage = "Файл PDF создан, но не удалось сохранить настройки: ";
// The loading screen of a print.
inline constexpr const char* kPrintLoadingText = "Подождите, идет печать в PDF...";
// Info box ("Инфо") after kPrintDoneMessage when the result could not be opened: no program
// opens PDF files here. Names the result's full path.
std::string no_pdf_viewer_message(const std::filesystem::path& result);

// The author of every document the programs write.
inline constexpr const char* kDocumentAuthor = "TAVREKS";

// A sheet side typed in whole millimetres, 1 to doc::kMaxPageSideMm. `side` is "Ширина" or
// "Высота". Throws toolkit::UserError ("Ошибка") naming the side and the text otherwise.
int page_side(const std::string& value, const std::string& side);

// Whether a result file exists and cannot be opened for reading and writing (a directory of
// that name, a file without write access). A missing file is not blocked.
bool result_file_blocked(const std::filesystem::path& path);
// Why an existing result file cannot be opened for reading and writing, as an errno value
// (EISDIR for a folder of that name, EROFS on a read-only disk); 0 when it can, or is missing.
int result_file_problem(const std::filesystem::path& path);

// The box text of a template that could not be rasterised: the cause (which names the file)
// and the advice that suits it; a picture that could not be written gives no advice about the
// template.
std::string template_failure_message(doc::RasterFailure failure, std::string_view cause);

}  // namespace toolkit
