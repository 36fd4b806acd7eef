/*
 * Builds a headless application around an identifier fixed at compile time.
 */
#include "app/application_identity.h"

#include <string>

namespace app {

std::string_view ApplicationIdentifier() { return BINWRIGHT_APP_IDENTIFIER; }

std::unique_ptr<engine::Application> MakeApplication() {
  // A string_view becomes a std::string only by explicit conversion.
  return std::make_unique<engine::HeadlessApplication>(std::string(ApplicationIdentifier()));
}

}  // namespace app
