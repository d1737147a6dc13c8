#pragma once
// Reference counting shared by every engine and game object.
//
// An object starts with a count of 1 owned by its creator. `autorelease` hands that
// reference to the pool, which releases it when the director drains the pool at the
// end of the frame. Two-step creation: `new T`, `init...()`, then on success
// `autorelease()` (or keep the creation reference), on failure `delete`.

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Collects references to drop at the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Convenience for the two-step creation pattern: deletes on failed init.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine
