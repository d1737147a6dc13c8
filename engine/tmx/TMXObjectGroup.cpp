#include "engine/tmx/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    auto* group = new TMXObjectGroup();
    group->groupName_ = info.name;
    group->properties_ = info.properties;
    group->objects_ = info.objects;
    group->autorelease();
    return group;
}

const Value& TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : objects_) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == name) return map;
    }
    return {};
}

} // namespace engine
