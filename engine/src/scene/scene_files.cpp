#include "scene/scene_files.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <iterator>

namespace engine {

namespace {

constexpr std::size_t kMaxIncludeDepth = 16;  // files in one chain of includes, the first counted
constexpr std::size_t kMaxFiles = 256;  // files one load reads, a file read twice counted twice
// Arrays and objects inside one another: the yard nests 12, objects 64 deep take some 140, and
// everything that walks a value (copies, readers) recurses, on the web build's stack too.
constexpr std::size_t kMaxNesting = 256;
// Values of those files together (the yard holds some 3000): what the parsed files may cost,
// some 100 bytes a value, whatever the text packs into its 16 MiB.
constexpr std::size_t kMaxValues = 500000;

/// The text as the parser reads it, counting the characters read, so that a refusal can say
/// where it stopped.
class CountingReader {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingReader(const char* at, std::size_t* read) : at_(at), read_(read) {}
  reference operator*() const { return *at_; }
  CountingReader& operator++() {
    ++at_;
    ++*read_;
    return *this;
  }
  bool operator==(const CountingReader& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  std::size_t* read_;
};

/// Builds the parsed value as the parser reads, but stops it past the bounds above. The parser
/// calls these by name, so each hides its namesake in the builder.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  using Builder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

 public:
  BoundedBuilder(nlohmann::json& result, std::size_t& values)
      : Builder(result, true), values_(values) {}

  /// Why the parser was stopped; empty if it was not.
  const std::string& refusal() const { return refusal_; }

  bool null() { return Count() && Builder::null(); }
  bool boolean(bool value) { return Count() && Builder::boolean(value); }
  bool number_integer(number_integer_t value) { return Count() && Builder::number_integer(value); }
  bool number_unsigned(number_unsigned_t value) {
    return Count() && Builder::number_unsigned(value);
  }
  bool number_float(number_float_t value, const string_t& text) {
    return Count() && Builder::number_float(value, text);
  }
  bool string(string_t& value) { return Count() && Builder::string(value); }
  bool start_object(std::size_t size) { return Open() && Builder::start_object(size); }
  bool end_object() { return Close() && Builder::end_object(); }
  bool start_array(std::size_t size) { return Open() && Builder::start_array(size); }
  bool end_array() { return Close() && Builder::end_array(); }

 private:
  bool Count() {
    if (++values_ <= kMaxValues) return true;
    refusal_ = "the files of this scene hold more than " + std::to_string(kMaxValues) + " values";
    return false;
  }
  bool Open() {
    if (!Count()) return false;
    if (++depth_ <= kMaxNesting) return true;
    refusal_ = "arrays and objects nest more than " + std::to_string(kMaxNesting) + " deep";
    return false;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::size_t& values_;  // of the whole load
  std::size_t depth_ = 0;
  std::string refusal_;
};

/// "line 3, column 14" for the character after the first `read` of `text`.
std::string LineAndColumn(std::string_view text, std::size_t read) {
  const std::string_view before = text.substr(0, read);
  const std::size_t lineStart = before.rfind('\n') + 1;  // 0 when there is none
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(read - lineStart);
}

std::string Lexical(const std::filesystem::path& path) {
  return path.lexically_normal().generic_string();
}

}  // namespace

bool SceneFiles::Load(std::string name, std::string_view text, const SceneFileReader& readFile,
                      ReadContext& context) {
  readFile_ = &readFile;
  return Add({std::move(name), {}}, text, nullptr, context);
}

const SceneFiles::File& SceneFiles::Included(const nlohmann::json& entry) const {
  auto it = included_.find(&entry);
  assert(it != included_.end() && "the reader met an include that Load did not: walk them alike");
  return *it->second;
}

bool SceneFiles::Add(ReadContext::Source source, std::string_view text, const nlohmann::json* entry,
                     ReadContext& context) {
  bytes_ += text.size();
  if (bytes_ > kMaxSceneBytes) return context.Fail("the files of this scene hold more than 16 MiB");
  auto inFile = context.InFile(source);
  auto file = std::make_unique<File>();
  if (!Parse(text, file->data, context)) return false;
  file->source = std::move(source);
  if (entry) included_.emplace(entry, file.get());
  const nlohmann::json& data = file->data;
  chain_.push_back(Lexical(file->source.file));
  files_.push_back(std::move(file));
  bool read = true;
  for (const char* key : {"templates", "objects"}) {
    if (!read || !data.is_object() || !data.contains(key)) continue;
    auto scope = context.At(key);
    read = FindIncludes(data[key], context);
  }
  chain_.pop_back();
  return read;
}

bool SceneFiles::Parse(std::string_view text, nlohmann::json& data, ReadContext& context) {
  std::size_t read = 0;
  BoundedBuilder builder(data, values_);
  try {
    const CountingReader end(text.data() + text.size(), &read);
    if (nlohmann::json::sax_parse(CountingReader(text.data(), &read), end, &builder)) return true;
  } catch (const nlohmann::json::exception& e) {  // syntax, or a number beyond a double
    return context.FailSyntax(e.what());
  }
  return context.FailSyntax(builder.refusal() + ", at " + LineAndColumn(text, read));
}

bool SceneFiles::FindIncludes(const nlohmann::json& list, ReadContext& context) {
  if (!list.is_array()) return true;  // the reader says what is wrong with it
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    if (!entry.is_object()) continue;
    auto scope = context.At(i);
    if (entry.contains("include")) {
      if (!Include(entry, context)) return false;
    } else if (entry.contains("children")) {
      auto children = context.At("children");
      if (!FindIncludes(entry["children"], context)) return false;
    }
  }
  return true;
}

bool SceneFiles::Include(const nlohmann::json& entry, ReadContext& context) {
  if (entry.size() != 1 || !entry["include"].is_string()) {
    return context.Expected("an include: {\"include\": FILE}");
  }
  std::string includedFrom = context.Where();
  auto scope = context.At("include");
  const std::filesystem::path relative(entry["include"].get<std::string>());
  if (relative.empty() || relative.has_root_path()) {
    return context.Expected("a file name relative to this file's folder");
  }
  const std::string name = Lexical(std::filesystem::path(chain_.back()).parent_path() / relative);
  if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
    std::string loop;
    for (const std::string& file : chain_) loop += file + " -> ";
    return context.Fail("the includes loop: " + loop + name);
  }
  if (chain_.size() >= kMaxIncludeDepth) return context.Fail("includes nest deeper than 16 files");
  if (files_.size() >= kMaxFiles) return context.Fail("the scene reads more than 256 files");
  std::string text;
  std::string why;
  if (!(*readFile_)(name, text, why)) return context.Fail("cannot read \"" + name + "\": " + why);
  return Add({name, std::move(includedFrom)}, text, &entry, context);
}

}  // namespace engine
