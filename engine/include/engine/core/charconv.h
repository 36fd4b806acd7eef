#pragma once

// The one place that knows where number conversions live: the web toolchain's standard library
// has <charconv> for whole numbers only. Call `engine::chars::from_chars` and `to_chars` as the
// standard ones; floats there go through the C library, to the same text and the same values.

#include <charconv>
#include <string>
#include <system_error>

namespace engine {

/// `std::from_chars` of a float or double in the general format: no leading blank or '+', "inf",
/// "infinity" and "nan(...)" in any case, the nearest value, and out of range (leaving `value`
/// as it was) for a number beyond the type or one that is not zero but reads as zero.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
/// `std::to_chars` of a float with no format: the fewest digits that read back as `value`,
/// nearest to it; fixed or scientific, whichever is shorter, fixed on a tie.
std::to_chars_result FloatToChars(char* first, char* last, float value);

/// The shortest text that reads back as `value` ("1500", "1e+30", "nan"), for log lines.
std::string FloatText(float value);

namespace chars {
using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return FloatFromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return FloatFromChars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
  return FloatToChars(first, last, value);
}
#endif
}  // namespace chars

}  // namespace engine
