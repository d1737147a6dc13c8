#pragma once
// A TMX object group: its name, properties and objects. Each object is a ValueMap
// with "x", "y" (upward from the map's bottom), "width", "height", "name", "type",
// the shape's points and the custom properties (see engine/docs/tmx.md).

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tmx/TMXMapInfo.h"

#include <string>

namespace engine {

class TMXObjectGroup : public Ref {
public:
    // Autoreleased.
    static TMXObjectGroup* create(TMXObjectGroupInfo info);

    const std::string& getGroupName() const { return groupName_; }
    const ValueMap& getProperties() const { return properties_; }
    const Value& getProperty(const std::string& name) const;
    // Objects in file order.
    const ValueVector& getObjects() const { return objects_; }
    ValueVector& getObjects() { return objects_; }
    // The first object with this name; an empty map when there is none.
    ValueMap getObject(const std::string& name) const;

private:
    TMXObjectGroup() = default;

    std::string groupName_;
    ValueMap properties_;
    ValueVector objects_;
};

} // namespace engine
