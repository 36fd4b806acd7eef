#pragma once

// Runs a command line as a player's tools do, through the shell, and keeps what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scratch_folder.h"

namespace app::testing {

struct Process {
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, by line
  std::string err;
};

/// `text` in single quotes for the shell.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `command` (already quoted where needed) with `input` on standard input, its output
/// kept in `folder`.
inline Process RunProcess(const ScratchFolder& folder, const std::string& command,
                          const std::string& input = "") {
  const std::filesystem::path in = folder.Write("stdin.txt", input);
  const std::filesystem::path out = folder.path() / "stdout.txt";
  const std::filesystem::path err = folder.path() / "stderr.txt";
  const std::string redirected =
      command + " < " + Quote(in) + " > " + Quote(out) + " 2> " + Quote(err);
  const int status = std::system(redirected.c_str());
  Process process;
  process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(ReadAll(out));
  for (std::string line; std::getline(lines, line);) process.out.push_back(line);
  process.err = ReadAll(err);
  return process;
}

/// Runs `command` like `RunProcess`, but with standard output a pipe whose reader has gone
/// before it starts (a pipe to `head` that has read its fill), under the default SIGPIPE action
/// whatever this process does with it. Nothing comes out; `err` is kept.
inline Process RunWithClosedOutput(const ScratchFolder& folder, const std::string& command,
                                   const std::string& input = "") {
  const std::filesystem::path in = folder.Write("stdin.txt", input);
  const std::filesystem::path err = folder.path() / "stderr.txt";
  int ends[2];
  if (pipe(ends) != 0) return {};
  close(ends[0]);
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    dup2(open(in.c_str(), O_RDONLY), STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {};
  Process process;
  process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (WIFSIGNALED(status)) process.err = "killed by signal " + std::to_string(WTERMSIG(status));
  process.err += ReadAll(err);
  return process;
}

}  // namespace app::testing
