#pragma once
// The layout loader's inner steps: parsing the JSON, building the node tree and
// reading the timeline section.

#include "engine/layout/TimelineData.h"
#include "engine/scene/Node.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace layoutreader {

// Parses layout text (comments and trailing commas allowed). Logs and answers false
// when it is not JSON or has no "root" object.
bool parse(const char* data, std::size_t size, const std::string& path, rapidjson::Document& doc);

// Builds the tree below doc["root"]. `openFiles` holds the layouts being built (for
// nested layouts: a layout that includes itself is refused).
Node* buildTree(const rapidjson::Document& doc, const std::string& path, std::vector<std::string>& openFiles);

// The "timeline" section, or nullptr when the layout has none.
std::shared_ptr<TimelineData> readTimeline(const rapidjson::Document& doc);

} // namespace layoutreader
} // namespace engine
