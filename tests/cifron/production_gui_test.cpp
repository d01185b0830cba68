// The production run's loading screen under a real Tk (run under Xvfb): drawn over the columns
// while the print works and its boxes are up, gone on every way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cifron/composition/production.hpp"
#include "support/cifron_run_fakes.hpp"
#include "support/test_files.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace cc = cifron::composition;
namespace fs = std::filesystem;

namespace {

class RunScreen : public ::testing::Test {
 protected:
  RunScreen() : window(interp, ".") {
    shared.program = toolkit::Program::cifron;
    shared.console = &console;
    toolkit::build_scroll_host(shared, window);
    in.first_number = "1";
    in.end_number = "3";
    in.total_digits = "3";
    in.font_size = "16";
    in.number_posX = in.number_posY = "20";
    in.page_sizeX = "210";
    in.page_sizeY = "297";
  }
  // Whether a loading screen of the run stands now, drawn.
  bool screen_shown() {
    const tk::Widget screen(interp, shared.second_frame.child_path("frame_loading"));
    return screen.exists() && screen.winfo("ismapped") == "1";
  }

  tk::Interp interp;
  tk::Widget window;
  std::ostringstream console;
  toolkit::Shared shared;
  testing_support::Log log;
  testing_support::LoggingDialogs boxes{log};
  testing_support::FakeServices services{log};
  cc::ToolkitRunUi ui{shared, interp, boxes};
  toolkit::Busy busy;
  cc::RunMemory memory;
  cc::RunContext context{services, ui, busy, memory, console};
  cc::RunInput in;
  testing_support::RunFolder folder;
};

TEST_F(RunScreen, StandsUnderTheBoxesOfAPrintAndGoesAtItsEnd) {
  std::vector<bool> shown_in_boxes;
  boxes.on_box = [&] { shown_in_boxes.push_back(screen_shown()); };
  ASSERT_TRUE(cc::print_pdf(in, context).finished);
  EXPECT_EQ(shown_in_boxes, std::vector<bool>{true}) << "the done box over the screen";
  EXPECT_FALSE(tk::Widget(interp, shared.second_frame.child_path("frame_loading")).exists());
  EXPECT_NE(console.str().find("Удаляю заставку загрузки"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(folder.file("pdf/Numbers-1-3.pdf")));
}

TEST_F(RunScreen, GoesBeforeTheBoxOfAFailure) {
  std::vector<bool> shown_in_boxes;
  boxes.on_box = [&] { shown_in_boxes.push_back(screen_shown()); };
  fs::create_directories(folder.file("pdf/Numbers-1-3.pdf"));
  EXPECT_FALSE(cc::print_pdf(in, context).finished);
  EXPECT_EQ(shown_in_boxes, std::vector<bool>{false});
  EXPECT_EQ(boxes.last().message, cc::result_held_open_message(1, 3));
  EXPECT_FALSE(tk::Widget(interp, shared.second_frame.child_path("frame_loading")).exists());
}

TEST_F(RunScreen, APreviewShowsNone) {
  in.mode = "sample";
  bool shown = true;
  boxes.on_box = [&] { shown = screen_shown(); };
  in.end_number = "0";  // the range notice
  EXPECT_FALSE(cc::print_pdf(in, context).finished);
  EXPECT_FALSE(shown);
  EXPECT_EQ(boxes.last().message, cc::kRangeMessage);
  EXPECT_EQ(console.str().find("Удаляю заставку"), std::string::npos);
}

}  // namespace
