#pragma once
// A colour changer sharing its cell with a gem: the rules give the gem the changer's
// "gemname" and switch the changer to another catalogue entry (changeAttrBase).

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class ChangeType final : public engine::Ref, public FallingPiece<false> {
public:
    static ChangeType* create() { return new ChangeType(); }
    bool init() { sprite = nullptr; return true; }
    void reset() {}
    void setUp() {}
    void setFrame() { showFrame(attrs["frame"]); }
    // Drops the keys of the current catalogue entry, takes those of entry `name`.
    void changeAttrBase(const std::string& name);
};
