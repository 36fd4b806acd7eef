#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class ReadContext;

/// Reads a scene file's "animation" section into the world's animation library:
///
///   "animation": {
///     "clips": {
///       "TruckIn": {
///         "length": 3, "loop": false,
///         "curves": {
///           ".":            {"position": [[0, [0, 0, -20]], [2.5, [0, 0, 0]]]},
///           "Body/Door":    {"rotation": [[2.5, [0, 0, 0]], [3, [0, 90, 0]]]},
///           "Body/Garbage": {"active": [[0, false], [2.5, true]]}
///         },
///         "events": [{"time": 2.5, "method": "SetGarbage", "argument": true}]
///       }
///     },
///     "controllers": {
///       "Truck": {
///         "parameters": {"in": "trigger", "run": "auto-reset", "loaded": false},
///         "states": {"Idle": {}, "In": {"clip": "TruckIn", "speed": 1}},
///         "default": "Idle",
///         "transitions": [
///           {"from": "Idle", "to": "In", "when": ["in"]},
///           {"from": "In", "to": "Idle", "exitTime": true},
///           {"from": "*", "to": "Idle", "when": ["!loaded"]}
///         ]
///       }
///     }
///   }
///
/// Clips: "length" in seconds (default: the latest key or event; a looping clip needs one above
/// 0), "loop" (default false), "curves" by path from the animated object ("." or "" for itself),
/// each with any of "position", "scale" ([time, [x, y, z]] keys), "rotation" ([time, Euler
/// degrees]) and "active" ([time, bool]); key times rise (an equal time makes a jump) and lie
/// within the length. "events": a time, the method to call and at most one argument (a number,
/// string or bool).
///
/// Controllers: "parameters" map a name to false or true (a bool and its default), "trigger" or
/// "auto-reset" (a bool that falls back to false unless set at every step). "states" map a name
/// to an optional "clip" (of this section or one read before) and "speed" (default 1). "default"
/// names the first state. A transition goes "from" a state or "*" (any other state) "to" one,
/// "when" every condition holds ("name": the bool is true or the trigger set, "!name": the bool
/// is false) and, with "exitTime", once the clip has played to its end; it needs one or both.
/// States that end at once (no clip, or one of no length) may not lead on to each other, with no
/// condition, round to where they began: the animator would change state every frame for ever.
///
/// A mistake fails the load with its JSON path and what was expected, and nothing of the section
/// is kept. Names already in the library are replaced once the file has loaded.
bool ReadAnimationSection(const nlohmann::json& section, ReadContext& context);

}  // namespace engine
