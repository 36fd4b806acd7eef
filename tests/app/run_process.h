#pragma once

// Runs a command line as a player's tools do, through the shell, and keeps what it printed.

#include <sys/wait.h>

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

}  // namespace app::testing
