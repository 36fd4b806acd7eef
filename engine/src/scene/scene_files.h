#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/read_context.h"
#include "engine/scene/scene_loader.h"

namespace engine {

/// The files of one scene load: the first and every file it includes, read and parsed before any
/// object is made, so that the sections of all of them can be read first.
class SceneFiles {
 public:
  struct File {
    ReadContext::Source source;
    nlohmann::json data;
  };

  /// Parses `text` as the first file, then reads what it includes through `readFile`, depth
  /// first in the order the includes stand. False, with the error in `context`, for a file that
  /// is not JSON or cannot be read, an include that loops, or a load beyond the bounds.
  bool Load(std::string name, std::string_view text, const SceneFileReader& readFile,
            ReadContext& context);

  /// In the order they were reached, the first file first.
  const std::vector<std::unique_ptr<File>>& files() const { return files_; }
  /// The file that `entry`, an {"include": FILE} of one of these files, names.
  const File& Included(const nlohmann::json& entry) const;

 private:
  bool Add(ReadContext::Source source, std::string_view text, const nlohmann::json* entry,
           ReadContext& context);
  /// Parses `text` into `data` within the bounds on nesting and on the values of the load.
  bool Parse(std::string_view text, nlohmann::json& data, ReadContext& context);
  bool FindIncludes(const nlohmann::json& list, ReadContext& context);
  bool Include(const nlohmann::json& entry, ReadContext& context);

  const SceneFileReader* readFile_ = nullptr;
  std::vector<std::unique_ptr<File>> files_;
  std::vector<std::string> chain_;  // the files being read, outermost first, as written lexically
  std::unordered_map<const nlohmann::json*, const File*> included_;
  std::size_t bytes_ = 0;
  std::size_t values_ = 0;
};

}  // namespace engine
