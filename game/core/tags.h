#pragma once

namespace game {

/// Tags that several subsystems look for on scene objects.
inline constexpr const char* kPlayerTag = "Player";
/// A coin bundle's trigger volume.
inline constexpr const char* kCoinsTag = "Coins";
/// An in-scene button's trigger volume, which lights up while the player stands in it.
inline constexpr const char* kUiButtonInSceneTag = "UiButtonInScene";

}  // namespace game
