#pragma once
// Marks a cell outside the playing field: no sprite, no attributes; only its
// presence in a cell counts.

#include "engine/base/Ref.h"

class NullObject final : public engine::Ref {
public:
    static NullObject* create() { return new NullObject(); }
};
