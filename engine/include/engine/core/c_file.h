#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace engine {

/// A file of C's stdio, closed when it goes. The game reads and writes its few files this way
/// rather than through iostreams, which would add a fifth to the page's download.
using CFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// `file` opened with `mode` ("rb", "wb"); null, with `errno` set, where it cannot be.
inline CFile OpenCFile(const std::filesystem::path& file, const char* mode) {
  return CFile(std::fopen(file.c_str(), mode), &std::fclose);
}

}  // namespace engine
