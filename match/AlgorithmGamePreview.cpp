// The chain preview: the hit test that lets a finger cross a corner diagonally, and the
// highlights of what the chain being drawn would clear (they come with the line clears).
#include "match/AlgorithmGame.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"

namespace {
constexpr float kTouchInset = 15.0f;
}

bool AlgorithmGame::touchInTile(const engine::Vec2& coord, const engine::Vec2& point) const {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    if (!cell || !cell->tileSprite) return false;
    const engine::Rect box = cell->tileSprite->getBoundingBox();
    const engine::Rect inner(box.origin.x + kTouchInset, box.origin.y + kTouchInset, box.size.width - 2 * kTouchInset,
                             box.size.height - 2 * kTouchInset);
    return inner.containsPoint(point);
}

void AlgorithmGame::matchShowTilesSelecting(const engine::RefVector<MTile>&) {}

void AlgorithmGame::hideTilesShowSelected() {}

void AlgorithmGame::matchHideTilesSelecting() {}
