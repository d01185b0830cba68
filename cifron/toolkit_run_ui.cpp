// The loading screen of a run over the main window, removed when the run lets it go.
#include "cifron/toolkit_run_ui.hpp"

#include <exception>

#include "toolkit/base/errors.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/shared.hpp"

namespace cifron::composition {

namespace {

class ToolkitLoading : public LoadingShown {
 public:
  ToolkitLoading(toolkit::Shared& shared, const std::string& text) : screen_(shared, text) {}
  ~ToolkitLoading() override {
    try {
      screen_.clear();
    } catch (const std::exception&) {
      // The window is gone already, and the screen with it.
    }
  }

 private:
  toolkit::LoadingScreen screen_;
};

}  // namespace

std::unique_ptr<LoadingShown> ToolkitRunUi::show_loading(const std::string& text) {
  auto screen = std::make_unique<ToolkitLoading>(shared_, text);
  if (shared_.print_session != nullptr) shared_.print_session->attach();
  return screen;
}

void ToolkitRunUi::redraw() { interp_.update_idletasks(); }

void ToolkitRunUi::progress(long long done, long long total) {
  if (shared_.print_session != nullptr) shared_.print_session->progress().page(done, total);
}

toolkit::PrintProgress* ToolkitRunUi::print_progress() {
  return shared_.print_session != nullptr ? &shared_.print_session->progress() : nullptr;
}

void ToolkitRunUi::result_written() {
  if (shared_.print_session != nullptr) shared_.print_session->result_written();
}

}  // namespace cifron::composition
