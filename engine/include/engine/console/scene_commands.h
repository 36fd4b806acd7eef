#pragma once

namespace engine {

class Console;

/// Adds the commands that reach into the scene: `teleport X Z`, `press PATH`,
/// `call PATH COMPONENT METHOD [ARGS...]`, `get PATH COMPONENT FIELD`,
/// `inspect PATH COMPONENT` (every registered field), `objects [PREFIX]`, `work` (the engine's
/// work counters), and
/// the count of active objects by tag in `state`. A PATH of `*` is the first active object that
/// has the component.
void AddSceneCommands(Console& console);

}  // namespace engine
