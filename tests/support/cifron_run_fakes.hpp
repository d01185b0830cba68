// Stand-ins for what Cifron's production run uses of the preview and output subsystem, the
// settings and the window: services that record their calls, boxes and a loading screen that
// log what was shown in order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cifron/composition/production.hpp"
#include "support/doc_fixtures.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"

namespace testing_support {

// What the run did, in order: boxes, the loading screen, the services.
using Log = std::vector<std::string>;

class LoggingDialogs : public tk::ScriptedDialogs {
 public:
  explicit LoggingDialogs(Log& log) : log_(log) {}
  std::function<void()> on_box;  // runs inside every box, as a box's event loop would
  void error(const std::string& title, const std::string& message) override {
    log_.push_back("box " + title);
    if (on_box) on_box();
    ScriptedDialogs::error(title, message);
  }
  void info(const std::string& title, const std::string& message) override {
    log_.push_back("box " + title);
    if (on_box) on_box();
    ScriptedDialogs::info(title, message);
  }

 private:
  Log& log_;
};

class FakeUi : public cifron::composition::RunUi {
 public:
  explicit FakeUi(Log& log) : boxes(log), log_(log) {}
  LoggingDialogs boxes;
  int screens = 0;
  bool screen_up = false;

  tk::Dialogs& dialogs() override { return boxes; }
  std::unique_ptr<cifron::composition::LoadingShown> show_loading(const std::string& text) override {
    EXPECT_EQ(text, toolkit::kPrintLoadingText);
    log_.push_back("screen");
    ++screens;
    screen_up = true;
    return std::make_unique<Shown>(*this);
  }
  void redraw() override {}
  toolkit::PrintProgress* print_progress() override { return writing_progress; }
  toolkit::PrintProgress* writing_progress = nullptr;  // the progress of the writing, when a test gives one

 private:
  struct Shown : cifron::composition::LoadingShown {
    explicit Shown(FakeUi& owner) : ui(owner) {}
    ~Shown() override {
      ui.screen_up = false;
      ui.log_.push_back("screen removed");
    }
    FakeUi& ui;
  };
  Log& log_;
};

class FakeServices : public cifron::composition::RunServices {
 public:
  explicit FakeServices(Log& log) : log_(log) {}
  cifron::composition::TemplateSize raster_size{100, 100, 150};  // the refreshed template
  bool raster_writes_png = true;
  cifron::composition::PointMm correction_mm{1.5, 2};
  std::vector<cifron::composition::GluingInput> glued;
  std::vector<long long> saved;
  bool glue_fails = false, save_fails = false;

  cifron::composition::TemplateSize refresh_template_raster() override {
    log_.push_back("raster");
    if (raster_writes_png)
      doc::Image::filled(1181, 1772, {200, 30, 30})
          .save_png(platform::resolve(cifron::composition::kTemplateRasterFile).string());
    return raster_size;
  }
  cifron::composition::PointMm correction(const std::string& font_name, long long font_size,
                                          const std::string& text) override {
    EXPECT_EQ(text, "000001");
    log_.push_back("correction " + font_name + " " + std::to_string(font_size));
    return correction_mm;
  }
  void glue(const cifron::composition::GluingInput& input) override {
    log_.push_back("glue");
    if (input.progress != nullptr) input.progress->tick();  // as the real gluing looks at the stop
    if (glue_fails) throw std::runtime_error("макет не прочитан");
    glued.push_back(input);
    std::filesystem::copy_file(input.numbers_pdf, input.result, std::filesystem::copy_options::overwrite_existing);
  }
  void save_settings(long long end_number) override {
    log_.push_back("save");
    if (save_fails) throw std::runtime_error("диск только для чтения");
    saved.push_back(end_number);
  }

 private:
  Log& log_;
};

// A fresh working folder with data/arial.ttf and pdf/, and a RecordingOpener, both the
// program's while it lives.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cifron-run-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "pdf");
    std::filesystem::copy_file(doc_test::arial_path(), root_ / "data" / "arial.ttf");
    platform::set_working_dir(root_);
    previous_opener_ = platform::set_opener(opener_);
  }
  ~RunFolder() {
    platform::set_opener(previous_opener_);
    platform::set_working_dir({});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  std::filesystem::path file(const std::string& name) const { return root_ / name; }
  platform::RecordingOpener& opener() { return *opener_; }

 private:
  std::filesystem::path root_;
  std::shared_ptr<platform::RecordingOpener> opener_ = std::make_shared<platform::RecordingOpener>();
  std::shared_ptr<platform::Opener> previous_opener_;
};

}  // namespace testing_support
