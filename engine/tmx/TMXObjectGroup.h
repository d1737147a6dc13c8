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
    // As the editor shows the group: group layers around it applied (visible only when
    // all are, opacity 0 to 1 multiplied, offsets in pixels with y downward added).
    // The objects' own coordinates do not include the offset.
    bool isVisible() const { return visible_; }
    float getOpacity() const { return opacity_; }
    const Vec2& getPositionOffset() const { return offset_; }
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
    bool visible_ = true;
    float opacity_ = 1;
    Vec2 offset_;
    ValueMap properties_;
    ValueVector objects_;
};

} // namespace engine
