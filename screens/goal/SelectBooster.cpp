#include "screens/goal/SelectBooster.h"

engine::Node* SelectBooster::getItemBoosterNode(const std::string& key) const {
    return key.empty() ? nullptr : getChildByName(key);
}
