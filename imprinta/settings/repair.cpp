// The repair of a stored template or list file that has gone: the questions, the template
// step as a small state machine, and what it writes back into the template section.
#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "imprinta/settings/settings.hpp"
#include "toolkit/platform/paths.hpp"

namespace imprinta::settings {

using nlohmann::json;

tk::FileDialogRequest template_dialog_request() {
  // Tk's X11 dialog matches each space-separated pattern; "*.pdf;" would match nothing.
  return {"Открыть файл макета", platform::resolve("samples").string(), {{"Файлы макетов", "*.pdf *.PDF"}}, "", ""};
}

// Three starts are possible: nothing stored and a file that exists both begin at done, a missing
// file begins at ask. The error code stays 0 in each, so without an answer apply_template_repair
// changes nothing.
TemplateRepair::TemplateRepair(int stored_flag, std::string stored_path, bool file_exists)
    : stored_flag_(stored_flag), filename_maket_(std::move(stored_path)) {
  stored_ = filename_maket_ != kNotChosen;
  if (!stored_) {
    filename_maket_cut_ = kNotChosen;
    return;
  }
  std::tie(filename_maket_path_, filename_maket_cut_) = split_folder_file(filename_maket_);
  step_ = file_exists ? Step::done : Step::ask;
}

std::string TemplateRepair::question_title() const { return "ВНИМАНИЕ: Файл макета не найден"; }

std::string TemplateRepair::question_text() const {
  return "Файл макета:\n\n" + filename_maket_ +
         "\n\nуказанный в настройках программы, не найден. \nОн перемещён или удалён.\n\nХотите выбрать файл "
         "макета заново?";
}

// Code 1 covers both answers. After a no, drop() has already put kNotChosen in the three names, so
// apply_template_repair writes those and leaves the flag in item 1 as stored.
void TemplateRepair::answer(bool yes) {
  if (step_ != Step::ask) throw std::logic_error("TemplateRepair::answer outside the question");
  error_ = 1;
  if (yes) {
    step_ = Step::choose_file;
  } else {
    drop();
  }
}

void TemplateRepair::chosen(const std::string& path) {
  if (step_ != Step::choose_file) throw std::logic_error("TemplateRepair::chosen outside the file dialog");
  if (path.empty()) {
    // A cancelled dialog replaces the 1 set by answer(), and code 2 also resets the stored flag to
    // 0.
    error_ = 2;
    drop();
  } else {
    take(path);
  }
}

// The error code is left alone: a stored template that was found keeps 0 and stays in the
// document, while one just chosen has 1, so its removal is written back.
void TemplateRepair::unreadable() {
  if (rasterise()) drop();
}

void TemplateRepair::drop() {
  filename_maket_ = kNotChosen;
  filename_maket_path_ = kNotChosen;
  filename_maket_cut_ = kNotChosen;
  step_ = Step::done;
}

void TemplateRepair::take(const std::string& path) {
  filename_maket_ = path;
  std::tie(filename_maket_path_, filename_maket_cut_) = split_folder_file(path);
  step_ = Step::done;
}

// Requiring stored_ tells a template that was lost from one that was never there, since both hold
// kNotChosen.
bool TemplateRepair::dropped() const { return stored_ && filename_maket_ == kNotChosen; }

bool TemplateRepair::rasterise() const { return step_ == Step::done && stored_ && !dropped(); }

// The stored flag counts only while the step is open or when nothing was stored. Otherwise the
// outcome decides: a stored 0 with a file that exists gives 1.
int TemplateRepair::maket_vopros() const {
  if (!stored_ || step_ != Step::done) return stored_flag_;
  return dropped() ? 0 : 1;
}

std::string TemplateRepair::label() const {
  return "Макет: " + (stored_ ? filename_maket_cut_ : std::string(kNotChosen));
}

bool TemplateRepair::show_cancel_icon() const { return rasterise(); }

bool apply_template_repair(json& document, int error, const std::string& filename_maket,
                           const std::string& filename_maket_path, const std::string& filename_maket_cut,
                           long long maketXmm, long long maketYmm) {
  if (error != 1 && error != 2) return false;
  // at() throws when the document has no section 2. Padding to seven items makes the index writes
  // below valid: a section of three items gets four zeros.
  json& section = document.at(2);
  while (section.size() < 7) section.push_back(0);
  if (error == 1) {
    section[2] = filename_maket;
    section[3] = filename_maket_path;
    section[4] = filename_maket_cut;
  } else {
    section[1] = 0;
    section[2] = kNotChosen;
    section[3] = kNotChosen;
    section[4] = kNotChosen;
  }
  // Both codes write the sizes as passed in; SettingsLoad has set them to 0 by then if the
  // template was dropped.
  section[5] = maketXmm;
  section[6] = maketYmm;
  return true;
}

std::pair<std::string, std::string> list_question() {
  return {"ВНИМАНИЕ: Файл CSV не найден",
          "Ранее выбранный вами файл списка не найден. \nОн перемещён или удалён.\n\nХотите выбрать файл списка "
          "заново?"};
}

// A header of 7 columns gives 5 rows, one of 3 gives 3, and a negative count gives 0.
int variable_row_count(int header_columns) { return std::clamp(header_columns, 0, kVariableBlocks); }

}  // namespace imprinta::settings
