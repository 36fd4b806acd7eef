/*
 * Checks, from a table of inputs and exact outputs, how Quote wraps a text in single quotes and
 * shortens a long one.
 */
#include "engine/core/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(Quote, ShowsAtMostTheFirstEightyBytesAndSaysHowLongTheTextWas) {
  const std::string eighty(80, 'a');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "''"},
      {"Banana", "'Banana'"},
      {eighty, "'" + eighty + "'"},
      {eighty + "b", "'" + eighty + "...' (81 bytes)"},
      {std::string(10'000'000, 'x'), "'" + std::string(80, 'x') + "...' (10000000 bytes)"},
      // "é" is two bytes: the cut falls before it, not between them.
      {std::string(79, 'a') + "\xc3\xa9z", "'" + std::string(79, 'a') + "...' (82 bytes)"},
  };
  for (const auto& [text, quoted] : cases) {
    // The message shows at most 100 bytes of the input, or a failure of the ten-million-byte row
    // would flood the output.
    EXPECT_EQ(Quote(text), quoted) << text.substr(0, 100);
  }
}

}  // namespace
}  // namespace engine
