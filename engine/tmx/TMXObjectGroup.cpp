/*
 * Holds a parsed object group as a reference-counted object, taking over its properties and
 * objects, and looks them up by name.
 */
#include "engine/tmx/TMXObjectGroup.h"

#include <utility>

namespace engine {

TMXObjectGroup* TMXObjectGroup::create(TMXObjectGroupInfo info) {
    auto* group = new TMXObjectGroup();
    group->groupName_ = std::move(info.name);
    group->visible_ = info.visible;
    group->opacity_ = info.opacity;
    group->offset_ = info.offset;
    group->properties_ = std::move(info.properties);
    group->objects_ = std::move(info.objects);
    group->autorelease();
    return group;
}

const Value& TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

// Scans linearly and returns a copy, so changes to it do not reach the group. The parser gives
// unnamed objects an empty name, so searching for "" finds the first of those.
ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : objects_) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == name) return map;
    }
    return {};
}

} // namespace engine
