// Runs one test of this test program again in a child process on an X server of a given screen
// size, for start-up rules that depend on the screen: the child's Tk sees only that server.
#pragma once

#include <string>

namespace testing_support {

// Starts a private X server with a screen of `screen` ("1919x1080x24") and runs this program's
// test `child_test` ("Suite.Name") on it with the variable `child_variable` set to 1, waiting for
// it; a failure of the child fails the calling test. Skips when no server can be started.
void run_test_on_screen(const std::string& screen, const std::string& child_test, const char* child_variable);

}  // namespace testing_support
