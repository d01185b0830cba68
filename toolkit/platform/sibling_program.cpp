/*
 * Starts another executable with posix_spawn and later collects its exit status. The start returns
 * either a process id or an error number with its Russian reason, and that result is what the wait
 * takes. The posix_spawn calls return their error number instead of setting errno, so the code is
 * passed along directly. An ended child stays in the process table until it is waited for.
 */
#include "toolkit/platform/sibling_program.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace platform {

std::string start_failure_reason(int error) {
  switch (error) {
    case ENOENT:
      return "файл программы не найден";
    case EACCES:
    case EPERM:
      return "нет права на запуск файла";
    case ENOEXEC:
      return "файл не является программой";
    case ENOMEM:
    case EAGAIN:
      return "не хватает памяти для запуска";
    default:
      return "системная ошибка " + std::to_string(error);
  }
}

StartedProgram start_program(const std::filesystem::path& executable, const std::filesystem::path& folder) {
  StartedProgram result;
  posix_spawn_file_actions_t actions;
  if (int code = posix_spawn_file_actions_init(&actions); code != 0) {
    result.error = code;
    result.reason = start_failure_reason(code);
    return result;
  }
  const std::string folder_text = folder.string();
  // An empty folder adds no action, so the child keeps this process's working folder.
  int code = folder_text.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&actions, folder_text.c_str());
  pid_t pid = -1;
  if (code == 0) {
    // An absolute path, so that the working-folder change cannot make it name another file.
    const std::string path = std::filesystem::absolute(executable).string();
    // argv needs writable characters, so the name is held in a string of its own that outlives the
    // spawn call.
    std::string arg0 = executable.filename().string();
    std::vector<char*> argv{arg0.data(), nullptr};
    code = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) {
    result.error = code;
    result.reason = start_failure_reason(code);
    return result;
  }
  result.pid = pid;
  return result;
}

int wait_program(const StartedProgram& program) {
  if (!program.started()) return -1;
  // The status stays in waitpid's encoding: exit code 3 arrives as 0x300 (768), so callers need
  // WIFEXITED and WEXITSTATUS to read it.
  int status = 0;
  while (waitpid(program.pid, &status, 0) == -1) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace platform
