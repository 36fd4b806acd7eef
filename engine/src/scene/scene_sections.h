#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/read_context.h"

namespace engine {

class SceneFiles;

/// The sections of every file of a load as one object, read as if one file held them all: a
/// section's key that holds named entries ("clips", "controllers") gathers the entries of every
/// file, a name given twice failing; any other key comes from one file. `origins` says which
/// file gave which part, for messages. False, with the error in `context`, at the first clash.
bool MergeSections(const SceneFiles& files, ReadContext& context, nlohmann::json& merged,
                   std::vector<ReadContext::Origin>& origins);

}  // namespace engine
