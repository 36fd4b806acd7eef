#pragma once

namespace engine {

class TypeRegistry;

/// Adds `Canvas`, `RectTransform`, `Image`, `Slider`, `TextLabel` and `Button` with their fields
/// and methods to `registry`.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
