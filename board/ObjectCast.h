#pragma once
// objectAs<T>: a board object seen as its class, or null when it is of another class.
// The board classes are final, so comparing the exact type answers as dynamic_cast would,
// at the cost of one comparison in place of a walk of the class hierarchy (the cell tick
// and the settle pass ask this for every cell on every frame).

#include "engine/base/Ref.h"

#include <type_traits>
#include <typeinfo>

template <typename T>
T* objectAs(engine::Ref* object) {
    static_assert(std::is_final_v<T>, "exact-type checks need a final class");
    return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}
