// The object pools: one first-in first-out list per type key, each holding one
// reference on every object in it.
#include "board/Factory.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "board/Slime.h"
#include "board/Tele.h"
#include "engine/base/RefVector.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>
#include <type_traits>

namespace {

// The pools live for the whole process and are never destroyed: pooled objects stay
// reachable until the very end, as nothing ever frees a cell or a board object.
std::map<std::string, engine::RefVector<engine::Ref>>& pools() {
    static auto* table = new std::map<std::string, engine::RefVector<engine::Ref>>();
    return *table;
}

engine::RefVector<engine::Ref>& listOf(const std::string& key) { return pools()[key]; }

// The object's main sprite: the cell sprite for a cell, `sprite` for the others.
template <typename T>
engine::Sprite*& mainSprite(T* object) {
    if constexpr (std::is_same_v<T, MTile>)
        return object->tileSprite;
    else
        return object->sprite;
}

} // namespace

template <typename P>
void Factory::pushObject(P object) {
    using T = std::remove_pointer_t<P>;
    if (!object) return;
    auto& list = listOf(BoardKey<T>::value);
    if (!list.contains(object)) list.pushBack(object);
    if constexpr (!std::is_same_v<T, NullObject>) {
        engine::Sprite* sprite = mainSprite<T>(object);
        if (sprite && sprite->getParent()) sprite->removeFromParentAndCleanup(true);
    }
}

template <typename P>
P Factory::getObject() {
    using T = std::remove_pointer_t<P>;
    const char* key = BoardKey<T>::value;
    auto& list = listOf(key);
    if (!list.empty()) {
        if (auto* object = dynamic_cast<P>(list.front())) {
            removeObjectOutOfList(key, object);
            if constexpr (std::is_same_v<T, Gem>) {
                if (object->sprite) {
                    object->sprite->setVisible(true);
                    object->sprite->setScale(1.0f);
                }
            }
            return object;
        }
    }
    T* object = T::create();
    if constexpr (!std::is_same_v<T, NullObject>) {
        engine::Sprite* sprite = engine::Sprite::create();
        if constexpr (std::is_same_v<T, Gem>) sprite->setAnchorPoint({0.5f, 0.0f});
        sprite->retain();
        mainSprite<T>(object) = sprite;
    }
    return object;
}

void Factory::removeObjectOutOfList(const std::string& key, engine::Ref* object) {
    listOf(key).eraseObject(object);
}

std::size_t Factory::poolSize(const std::string& key) { return listOf(key).size(); }

bool Factory::isPooled(const std::string& key, const engine::Ref* object) {
    auto it = pools().find(key);
    return it != pools().end() && it->second.contains(object);
}

#define POOLED_CLASS(Class)                          \
    template void Factory::pushObject<Class*>(Class*); \
    template Class* Factory::getObject<Class*>();
POOLED_CLASS(MTile)
POOLED_CLASS(Gem)
POOLED_CLASS(Slime)
POOLED_CLASS(Cage)
POOLED_CLASS(Block)
POOLED_CLASS(ChangeType)
POOLED_CLASS(NullObject)
POOLED_CLASS(Bottle)
POOLED_CLASS(Item)
POOLED_CLASS(BlockChangeColor)
POOLED_CLASS(Enemy)
POOLED_CLASS(Jumper)
POOLED_CLASS(Tele)
POOLED_CLASS(ConvertGemToBlock)
#undef POOLED_CLASS
