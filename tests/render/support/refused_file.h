#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/text/font_atlas.h"

namespace binwright::testing {

/// `file` gives no atlas, and the error names the file and says `why`; the file is removed.
inline void ExpectAtlasRefused(const std::filesystem::path& file, const std::string& why) {
  std::string error;
  EXPECT_EQ(render::FontAtlas::Load(file, error), nullptr);
  EXPECT_THAT(error, ::testing::HasSubstr(file.string()));
  EXPECT_THAT(error, ::testing::HasSubstr(why));
  std::filesystem::remove(file);
}

}  // namespace binwright::testing
