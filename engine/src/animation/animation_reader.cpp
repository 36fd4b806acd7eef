/*
 * Parses a JSON section of animation clips and controllers into an AnimationLibrary, checking
 * every name, time and kind on the way. ReadAnimationSection runs an AnimationSectionReader, whose
 * functions return false at the first problem, so an error passes straight up to the caller. The
 * At scopes they open tell the ReadContext where in the section they stand, and a message is
 * reported while its scope is still open. Names of states and parameters become indices into the
 * controller's lists, which is why those lists are filled before anything refers to them. The
 * world's library stays untouched until the callback given to OnCommit merges the result.
 */
#include "engine/animation/animation_reader.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/read_context.h"

namespace engine {

namespace {

using nlohmann::json;

// FindState turns this spelling into AnimatorTransition::kAnyState, and ReadStates refuses it as a
// state's name, so a "from" of "*" has one meaning.
constexpr std::string_view kAnyState = "*";

// %g drops trailing zeros, so 1.5 gives "1.5 s" and 2 gives "2 s". It also keeps the text short
// for huge floats, well within the 32 bytes.
std::string Seconds(float time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(time));
  return text;
}

std::string Quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

/// Fails at the first key of `object` not in `allowed`.
bool OnlyKeys(const json& object, std::initializer_list<std::string_view> allowed,
              ReadContext& context) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    // For the allowed keys clip and speed the message ends: expected one of "clip" "speed".
    std::string expected = "one of";
    for (std::string_view name : allowed) expected += " " + Quoted(name);
    // The scope names the offending key and outlives the Fail call, since the returned value is
    // computed before locals are destroyed.
    auto scope = context.At(key);
    return context.Fail("unknown key; expected " + expected);
  }
  return true;
}

/// Reads one section into a library of its own, committed only once the whole file is good.
class AnimationSectionReader {
 public:
  // Both arguments are kept as references, so the reader must not outlive the context or the
  // loaded library.
  AnimationSectionReader(ReadContext& context, const AnimationLibrary& loaded)
      : context_(context), loaded_(loaded) {}

  // Either key may be absent; an empty object is valid and leaves the result empty.
  bool Read(const json& section) {
    if (!section.is_object())
      return context_.Expected("an object with \"clips\" and \"controllers\"");
    if (!OnlyKeys(section, {"clips", "controllers"}, context_)) return false;
    // Clips first: controllers name them.
    if (section.contains("clips") &&
        !ReadNamed(section, "clips", &AnimationSectionReader::ReadClip)) {
      return false;
    }
    return !section.contains("controllers") ||
           ReadNamed(section, "controllers", &AnimationSectionReader::ReadController);
  }

  // Returned as a mutable reference so that the caller can move the library out. Use it only after
  // Read returned true: entries read before a failure remain in it.
  AnimationLibrary& result() { return read_; }

 private:
  using ReadOne = bool (AnimationSectionReader::*)(const std::string&, const json&);

  // Calls `readOne` for each entry, inside scopes for the list and for the entry's name. The JSON
  // library keeps object keys sorted, so entries come in name order, not in the order they were
  // written.
  bool ReadNamed(const json& section, const char* key, ReadOne readOne) {
    auto scope = context_.At(key);
    // Indexing a const JSON object needs a key that exists; Read checks with contains() before it
    // calls here.
    const json& list = section[key];
    if (!list.is_object()) return context_.Expected("an object of entries by name");
    for (const auto& [name, entry] : list.items()) {
      auto item = context_.At(name);
      if (!(this->*readOne)(name, entry)) return false;
    }
    return true;
  }

  // --- Clips -----------------------------------------------------------------------------------

  bool ReadClip(const std::string& name, const json& data) {
    if (!data.is_object())
      return context_.Expected("a clip: {\"length\", \"loop\", \"curves\", \"events\"}");
    if (!OnlyKeys(data, {"length", "loop", "curves", "events"}, context_)) return false;
    // The clip enters read_ only at the end, so a failure halfway leaves no partial clip there.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // The length bounds every time below, so it is read first.
    limit_ = std::numeric_limits<float>::infinity();
    // With no "length" the limit stays infinite, so ReadKeyTime turns no time away for being too
    // late.
    if (data.contains("length")) {
      auto scope = context_.At("length");
      if (!ReadTime(data["length"], clip->length, "a length in seconds, 0 or more")) return false;
      limit_ = clip->length;
    }
    if (data.contains("loop")) {
      auto scope = context_.At("loop");
      if (!Codec<bool>::Read(data["loop"], clip->loop, context_)) return false;
    }
    // One reader reads all clips in turn; without this reset a clip would inherit the latest time
    // of the one before it.
    latest_ = 0.0f;
    if (data.contains("curves") && !ReadCurves(data["curves"], *clip)) return false;
    if (data.contains("events") && !ReadEvents(data["events"], *clip)) return false;
    // A clip without a given length ends at its last key or event: keys up to 1.5 and an event at
    // 2 make it 2 long. With neither it is 0 long.
    if (!data.contains("length")) clip->length = latest_;
    // This has to wait until the length is settled. A looping clip whose only key is at 0, for
    // example, gets a derived length of 0, which gives nothing to loop over.
    if (clip->loop && !Loops(*clip)) {
      if (data.contains("length")) {
        // The error points at "length" only if the clip has that key; otherwise it points at the
        // clip itself.
        auto scope = context_.At("length");
        return context_.Expected("a length above 0 for a looping clip");
      }
      return context_.Expected("a \"length\" above 0 for a looping clip");
    }
    read_.clips[name] = std::move(clip);
    return true;
  }

  bool ReadTime(const json& value, float& time, std::string_view expected) {
    // The order matters: `time` is compared only after the codec has filled it. Writing the test
    // as !(time >= 0) also refuses NaN, which time < 0 would let through.
    if (!value.is_number() || !Codec<float>::Read(value, time, context_) || !(time >= 0.0f)) {
      return context_.Expected(expected);
    }
    return true;
  }

  /// A time within the clip, no earlier than `after`.
  bool ReadKeyTime(const json& value, float& time, float after) {
    if (!ReadTime(value, time, "a time in seconds, 0 or more")) return false;
    // The limit itself is allowed: with a length of 2, a key at 2 passes and one at 2.5 fails.
    if (time > limit_)
      return context_.Expected("a time within the clip's length (" + Seconds(limit_) + ")");
    // Equal times pass, so two keys may share one moment.
    if (time < after) {
      return context_.Expected("a time no earlier than the previous key's (" + Seconds(after) +
                               ")");
    }
    // Runs over every curve and event of the clip, not just the current list, because ReadClip may
    // take the clip's length from it.
    latest_ = std::max(latest_, time);
    return true;
  }

  bool ReadCurves(const json& curves, AnimationClip& clip) {
    auto scope = context_.At("curves");
    if (!curves.is_object()) {
      return context_.Expected("an object of curves by path (\".\" for the animated object)");
    }
    for (const auto& [path, data] : curves.items()) {
      auto item = context_.At(path);
      if (!data.is_object()) {
        return context_.Expected(
            "an object with any of \"position\", \"rotation\", \"scale\", \"active\"");
      }
      if (!OnlyKeys(data, {"position", "rotation", "scale", "active"}, context_)) return false;
      // The track joins the clip before its keys are read. That is harmless on failure, because
      // ReadClip then drops the whole clip. The reference stays valid since nothing else is
      // appended until the next path.
      AnimationTrack& track = clip.tracks.emplace_back();
      // The animated object itself is stored as an empty path, which the Animator's IsSelf
      // recognises.
      track.path = path == "." ? std::string() : path;
      // Each property is optional, and one that is left out keeps an empty key list, which
      // Animator::ApplyPose skips.
      if (data.contains("position") &&
          !ReadKeys(data, "position", track.position, "[time, [x, y, z]]")) {
        return false;
      }
      if (data.contains("rotation") &&
          !ReadKeys(data, "rotation", track.rotation, "[time, [x, y, z] in degrees]")) {
        return false;
      }
      if (data.contains("scale") && !ReadKeys(data, "scale", track.scale, "[time, [x, y, z]]")) {
        return false;
      }
      if (data.contains("active") &&
          !ReadKeys(data, "active", track.active, "[time, true or false]")) {
        return false;
      }
    }
    return true;
  }

  // Works for any Key with a `time` and a `value`: the type of `value` selects the codec, so
  // vectors, rotations and switches share this code.
  template <class Key>
  bool ReadKeys(const json& track, const char* property, std::vector<Key>& keys,
                std::string_view shape) {
    auto scope = context_.At(property);
    const json& list = track[property];
    // A property that is present must have at least one key; to leave it unanimated, omit it.
    if (!list.is_array() || list.empty()) {
      return context_.Expected("an array of one or more keys, each " + std::string(shape));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = context_.At(i);
      const json& key = list[i];
      if (!key.is_array() || key.size() != 2)
        return context_.Expected("a key: " + std::string(shape));
      Key read{};
      {
        // The inner block closes the scope of element 0 before that of element 1 opens, so a bad
        // value is not reported beneath the time.
        auto at = context_.At(std::size_t{0});
        // Each key is held to the time of the one before, which keeps the list sorted: 0, 0.5, 0.5
        // passes, while 0, 1, 0.5 fails at the third key.
        if (!ReadKeyTime(key[0], read.time, keys.empty() ? 0.0f : keys.back().time)) return false;
      }
      auto at = context_.At(std::size_t{1});
      if (!Codec<decltype(read.value)>::Read(key[1], read.value, context_)) return false;
      keys.push_back(read);
    }
    return true;
  }

  bool ReadEvents(const json& events, AnimationClip& clip) {
    auto scope = context_.At("events");
    if (!events.is_array()) return context_.Expected("an array of events");
    for (std::size_t i = 0; i < events.size(); ++i) {
      auto item = context_.At(i);
      const json& data = events[i];
      if (!data.is_object() || !data.contains("time") || !data.contains("method")) {
        return context_.Expected(
            "an event: {\"time\": seconds, \"method\": name, \"argument\": value}");
      }
      if (!OnlyKeys(data, {"time", "method", "argument"}, context_)) return false;
      AnimationEvent event;
      {
        auto at = context_.At("time");
        // Events may be written in any order, so each is compared with 0 and not with its
        // predecessor; the sort below puts them right.
        if (!ReadKeyTime(data["time"], event.time, 0.0f)) return false;
      }
      {
        auto at = context_.At("method");
        // The type is tested first because get<std::string>() throws on any other kind of value.
        if (!data["method"].is_string() || data["method"].get<std::string>().empty()) {
          return context_.Expected("the name of a method");
        }
        event.method = data["method"].get<std::string>();
      }
      if (data.contains("argument")) {
        auto at = context_.At("argument");
        const json& argument = data["argument"];
        // Null, arrays and objects are refused, so a method receives one plain value, or no
        // argument when the key is absent.
        if (!argument.is_number() && !argument.is_string() && !argument.is_boolean()) {
          return context_.Expected("a number, a string or true or false");
        }
        event.arguments.push_back(argument);
      }
      clip.events.push_back(std::move(event));
    }
    // Animator::FireEvents walks the list as it stands and relies on this order to call events by
    // time. The stable sort keeps events of the same moment in written order: times 1, 0.5, 1
    // become 0.5, 1, 1 with the two at 1 not swapped.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
  }

  // --- Controllers -----------------------------------------------------------------------------

  bool ReadController(const std::string& name, const json& data) {
    if (!data.is_object()) {
      return context_.Expected(
          "a controller: {\"parameters\", \"states\", \"default\", \"transitions\"}");
    }
    if (!OnlyKeys(data, {"parameters", "states", "default", "transitions"}, context_)) return false;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    // Parameters and states come before "default" and "transitions", which are resolved to indices
    // into those two lists.
    if (data.contains("parameters") && !ReadParameters(data["parameters"], *controller)) {
      return false;
    }
    if (!data.contains("states")) return context_.Expected("a controller with \"states\"");
    if (!ReadStates(data["states"], *controller)) return false;
    if (!data.contains("default"))
      return context_.Expected("a controller with a \"default\" state");
    {
      auto scope = context_.At("default");
      // "*" is not accepted here, because an animator has to start in one particular state.
      if (!FindState(data["default"], *controller, false, controller->defaultState)) return false;
    }
    if (data.contains("transitions") && !ReadTransitions(data["transitions"], *controller)) {
      return false;
    }
    // Runs after the transitions are complete, since a round can lead through several of them.
    if (!CheckRests(*controller)) return false;
    read_.controllers[name] = std::move(controller);
    return true;
  }

  /// An animator that changes state every step for ever would replay those states' events at
  /// the frame rate, whatever they make.
  bool CheckRests(const AnimatorController& controller) {
    const std::vector<int> round = EndlessRound(controller);
    if (round.empty()) return true;
    // The first state is repeated at the end to show the round closing: states A and B give "A" ->
    // "B" -> "A".
    std::string states;
    for (int state : round)
      states += Quoted(controller.states[static_cast<std::size_t>(state)].name) + " -> ";
    auto scope = context_.At("transitions");
    return context_.Fail("the states " + states +
                         Quoted(controller.states[static_cast<std::size_t>(round.front())].name) +
                         " end at once and lead on to each other with no condition: the animator "
                         "would change state every frame");
  }

  bool ReadParameters(const json& parameters, AnimatorController& controller) {
    auto scope = context_.At("parameters");
    if (!parameters.is_object()) return context_.Expected("an object of parameters by name");
    for (const auto& [name, kind] : parameters.items()) {
      auto item = context_.At(name);
      // Conditions write "!name" for false, so a leading "!" in a name would make them ambiguous.
      if (name.empty() || name.front() == '!') {
        return context_.Fail("a parameter's name is not empty and does not start with \"!\"");
      }
      AnimatorParameter parameter;
      parameter.name = name;
      // A JSON boolean declares a plain bool and its default in one; the other two kinds are
      // written as strings and keep the default value of AnimatorParameter.
      if (kind.is_boolean()) {
        parameter.defaultValue = kind.get<bool>();
      } else if (kind == "trigger") {
        parameter.kind = ParameterKind::kTrigger;
      } else if (kind == "auto-reset") {
        parameter.kind = ParameterKind::kAutoResetBool;
      } else {
        return context_.Expected(
            "false or true (a bool and its default), \"trigger\" or \"auto-reset\"");
      }
      // The position in this list is the index that conditions store and that the Animator uses
      // for its values, so the order must not change afterwards.
      controller.parameters.push_back(std::move(parameter));
    }
    return true;
  }

  bool ReadStates(const json& states, AnimatorController& controller) {
    auto scope = context_.At("states");
    if (!states.is_object() || states.empty()) {
      return context_.Expected("an object of one or more states by name");
    }
    for (const auto& [name, data] : states.items()) {
      auto item = context_.At(name);
      if (name.empty() || name == kAnyState) {
        return context_.Fail("a state's name is not empty and not \"*\" (any state)");
      }
      if (!data.is_object()) return context_.Expected("a state: {\"clip\": name, \"speed\": 1}");
      if (!OnlyKeys(data, {"clip", "speed"}, context_)) return false;
      AnimatorState state;
      state.name = name;
      // A state without a clip is valid; Animator::TakeTransition treats it as being at its end
      // from the start.
      if (data.contains("clip")) {
        auto at = context_.At("clip");
        if (!data["clip"].is_string()) return context_.Expected("the name of a clip");
        const std::string clip = data["clip"].get<std::string>();
        // Clips of this section win over loaded ones of the same name. The state holds the clip
        // itself and not its name, so a later lookup is not needed.
        auto own = read_.clips.find(clip);
        state.clip = own != read_.clips.end() ? own->second : loaded_.FindClip(clip);
        if (!state.clip) return context_.Fail("no clip is named " + Quoted(clip));
      }
      if (data.contains("speed")) {
        auto at = context_.At("speed");
        if (!Codec<float>::Read(data["speed"], state.speed, context_)) return false;
        // Zero is allowed and holds the state at its starting time.
        if (state.speed < 0.0f) return context_.Expected("a speed of 0 or more");
      }
      controller.states.push_back(std::move(state));
    }
    return true;
  }

  /// The index of the state `value` names, or `kAnyState` for "*" when `allowAny`.
  bool FindState(const json& value, const AnimatorController& controller, bool allowAny,
                 int& index) {
    if (!value.is_string()) return context_.Expected("the name of a state");
    const std::string name = value.get<std::string>();
    // `index` is written even when the lookup fails, so callers may use it only if this returns
    // true.
    index =
        allowAny && name == kAnyState ? AnimatorTransition::kAnyState : controller.FindState(name);
    if (index >= 0 || (allowAny && name == kAnyState)) return true;
    // Lists the choices for the message, as in: no state is named "Run" (states: Idle, Walk).
    std::string known;
    for (const AnimatorState& state : controller.states) {
      known += (known.empty() ? "" : ", ") + state.name;
    }
    return context_.Fail("no state is named " + Quoted(name) + " (states: " + known +
                         (allowAny ? "; \"*\" for any state)" : ")"));
  }

  bool ReadTransitions(const json& transitions, AnimatorController& controller) {
    auto scope = context_.At("transitions");
    if (!transitions.is_array()) return context_.Expected("an array of transitions");
    // The written order is kept and has meaning: Animator::TakeTransition takes the first
    // transition that holds within each of its two passes.
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      auto item = context_.At(i);
      const json& data = transitions[i];
      if (!data.is_object() || !data.contains("from") || !data.contains("to")) {
        return context_.Expected(
            "a transition: {\"from\": state or \"*\", \"to\": state, \"when\": [...], "
            "\"exitTime\": true}");
      }
      if (!OnlyKeys(data, {"from", "to", "when", "exitTime"}, context_)) return false;
      AnimatorTransition transition;
      {
        auto at = context_.At("from");
        // Only "from" may be "*"; "to" must name a state that can be entered.
        if (!FindState(data["from"], controller, true, transition.from)) return false;
      }
      {
        auto at = context_.At("to");
        if (!FindState(data["to"], controller, false, transition.to)) return false;
      }
      if (data.contains("exitTime")) {
        auto at = context_.At("exitTime");
        if (!Codec<bool>::Read(data["exitTime"], transition.exitTime, context_)) return false;
      }
      if (data.contains("when") && !ReadConditions(data["when"], controller, transition)) {
        return false;
      }
      // An empty "when" counts as no conditions. Such a transition would fire on the first step
      // that looked at it, so its state could not play.
      if (transition.conditions.empty() && !transition.exitTime) {
        return context_.Fail("a transition needs \"when\" conditions, \"exitTime\": true, or both");
      }
      controller.transitions.push_back(std::move(transition));
    }
    return true;
  }

  bool ReadConditions(const json& when, const AnimatorController& controller,
                      AnimatorTransition& transition) {
    auto scope = context_.At("when");
    constexpr std::string_view kShape =
        "an array of conditions: \"name\" (true, or a trigger set) or \"!name\" (false)";
    if (!when.is_array()) return context_.Expected(kShape);
    for (std::size_t i = 0; i < when.size(); ++i) {
      auto item = context_.At(i);
      if (!when[i].is_string()) return context_.Expected(kShape);
      // The view points into the JSON string, so dropping the "!" below copies nothing; it is
      // valid as long as `when` is.
      std::string_view name = when[i].get_ref<const std::string&>();
      AnimatorCondition condition;
      // "!grounded" becomes the parameter grounded with a required value of false.
      if (name.starts_with('!')) {
        condition.value = false;
        name.remove_prefix(1);
      }
      condition.parameter = controller.FindParameter(name);
      if (condition.parameter < 0) return context_.Fail("no parameter is named " + Quoted(name));
      const auto& parameter = controller.parameters[static_cast<std::size_t>(condition.parameter)];
      // A trigger is spent by the transition that requires it, so a condition may only ask for it
      // to be set.
      if (parameter.kind == ParameterKind::kTrigger && !condition.value) {
        return context_.Fail("a trigger can only be required set: write " + Quoted(name));
      }
      transition.conditions.push_back(condition);
    }
    return true;
  }

  ReadContext& context_;
  // Only searched for clips that this section does not define itself.
  const AnimationLibrary& loaded_;
  AnimationLibrary read_;
  // Infinite while a clip gives no length. ReadClip sets it before any key or event is read.
  float limit_ = 0.0f;   // the length of the clip being read
  float latest_ = 0.0f;  // its latest key or event
};

}  // namespace

bool ReadAnimationSection(const nlohmann::json& section, ReadContext& context) {
  AnimationSystem& animation = context.world().animation();
  AnimationSectionReader reader(context, animation.library());
  // On failure no callback is registered, so the library keeps what it had.
  if (!reader.Read(section)) return false;
  // The lambda owns the moved library, because `reader` is gone once this function returns. The
  // animation system is captured by reference and must still exist when the callback runs.
  context.OnCommit(
      [&animation, read = std::move(reader.result())] { animation.library().Merge(read); });
  return true;
}

}  // namespace engine
