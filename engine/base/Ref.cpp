/*
 * Counts references and deletes an object at zero; the shared pool stores raw pointers and gives
 * up their references in drain().
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    // Duplicates are kept: an object added twice is released twice, so each add needs its own
    // reference.
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Emptied first because a destructor run by release() may call add(), which could invalidate
    // this loop's iterators.
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
    // Keep the list's room for the next frame, unless releases added objects meanwhile.
    draining.clear();
    if (objects_.empty()) objects_.swap(draining);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
