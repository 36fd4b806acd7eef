/*
 * Checks the buffer against the stated size, then streams the encoded picture through a callback
 * into an open stdio file. Failures come back as text in `error`.
 */
#include "app/front_end/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace app {

namespace {

// Has no way to report a short write to the encoder; it shows only in the stream's error flag,
// which `WritePng` reads afterwards.
void Append(void* context, void* data, int size) {
  auto* file = static_cast<std::FILE*>(context);
  std::fwrite(data, 1, static_cast<std::size_t>(size), file);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
  // Four bytes per pixel: 2 x 3 pixels need exactly 24 bytes. The signs are tested first, so no
  // negative side reaches the casts.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the picture has no pixels";
    return false;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  bool written = stbi_write_png_to_func(&Append, out, width, height, 4, rgba.data(), width * 4) &&
                 !std::ferror(out);
  // A full disk may only show when the last bytes are flushed.
  written = std::fclose(out) == 0 && written;
  if (!written) error = "writing failed";
  return written;
}

}  // namespace app
