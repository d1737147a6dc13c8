#pragma once
// A layered coating on a cell. Its sprite is drawn on the board layer (the parent of
// the cell sprites), not under the cell sprite, and it never moves.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Slime final : public engine::Ref, public BoardPiece {
public:
    static Slime* create() { return new Slime(); }
    bool init();
    void reset() {}
    void setUp();
    void setFrame();
    void changeFarm();

    // The slime's own readers: a missing key reads false, -1 or empty text.
    template <typename T>
    T getAttr(const std::string& key) const;
};

template <>
inline bool Slime::getAttr<bool>(const std::string& key) const { return readAttr<bool>(attrs, key, false); }
template <>
inline int Slime::getAttr<int>(const std::string& key) const { return readAttr<int>(attrs, key, -1); }
template <>
inline std::string Slime::getAttr<std::string>(const std::string& key) const {
    return readAttr<std::string>(attrs, key, "");
}
