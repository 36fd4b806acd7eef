#include "scene/scene_files.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

namespace engine {

namespace {

constexpr std::size_t kMaxIncludeDepth = 16;  // files in one chain of includes, the first counted
constexpr std::size_t kMaxFiles = 256;  // files one load reads, a file read twice counted twice
constexpr std::size_t kMaxBytes = 16u << 20;  // the text of those files together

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
  if (bytes_ > kMaxBytes) return context.Fail("the files of this scene hold more than 16 MiB");
  auto inFile = context.InFile(source);
  auto file = std::make_unique<File>();
  try {
    file->data = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // syntax, or a number beyond a double
    return context.FailSyntax(e.what());
  }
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
