#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The store page's address is this prefix followed by the application's identifier.
inline constexpr std::string_view kStorePagePrefix = "market://details?id=";

/// True for a plain reverse-domain name: two or more dot-separated parts, each starting with a
/// letter and made of letters, digits and underscores ("com.binwright.idlefactory").
bool IsStoreIdentifier(std::string_view identifier);

/// The store page of `identifier`; none when it is not a plain reverse-domain name, so nothing
/// else can reach the address.
std::optional<std::string> StorePageAddress(std::string_view identifier);

}  // namespace game
