// What a run shows in the program's window: the toolkit's loading screen and the program's
// boxes. The run itself knows only RunUi.
#pragma once

#include <memory>
#include <string>

#include "cifron/composition/production.hpp"

namespace tk {
class Interp;
class Dialogs;
}  // namespace tk
namespace toolkit {
struct Shared;
}

namespace cifron::composition {

// The RunUi of the program: toolkit::LoadingScreen over the window, `dialogs` for the boxes.
class ToolkitRunUi : public RunUi {
 public:
  ToolkitRunUi(toolkit::Shared& shared, tk::Interp& interp, tk::Dialogs& dialogs)
      : shared_(shared), interp_(interp), dialogs_(dialogs) {}
  tk::Dialogs& dialogs() override { return dialogs_; }
  std::unique_ptr<LoadingShown> show_loading(const std::string& text) override;
  void redraw() override;
  void progress(long long done, long long total) override;
  toolkit::PrintProgress* print_progress() override;
  void result_written() override;

 private:
  toolkit::Shared& shared_;
  tk::Interp& interp_;
  tk::Dialogs& dialogs_;
};

}  // namespace cifron::composition
