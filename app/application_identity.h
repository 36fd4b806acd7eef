#pragma once

#include <memory>
#include <string_view>

#include "engine/core/application.h"

namespace app {

/// The application's store identifier, from the build's BINWRIGHT_APP_IDENTIFIER setting.
std::string_view ApplicationIdentifier();

/// The application service a session runs with, carrying that identifier.
std::unique_ptr<engine::Application> MakeApplication();

}  // namespace app
