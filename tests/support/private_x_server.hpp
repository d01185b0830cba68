// An X server of the test's own (Xvfb on a free display), for GUI tests that change the
// keyboard or send key presses: nothing another test does on the shared display reaches
// them, and what they change reaches no other test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class PrivateXServer {
 public:
  // Starts Xvfb and points DISPLAY at it for the rest of this process; started() tells
  // whether that worked.
  PrivateXServer();
  // The same, with more Xvfb arguments (such as "-extension", "RECORD" to leave one out).
  explicit PrivateXServer(const std::vector<std::string>& extra_arguments);
  // The same on a screen of `screen` ("1919x1080x24"; the others have 1280x1024x24).
  PrivateXServer(const std::string& screen, const std::vector<std::string>& extra_arguments);
  // Stops the server this object started.
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool started() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string previous_display_;
  bool had_display_ = false;
};

}  // namespace testing_support
