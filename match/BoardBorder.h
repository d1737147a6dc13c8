#pragma once
// The board's border pieces, shared by the game's board layer and the level viewer.

// Border frames by the four-bit code of the cells around a grid corner: 1 above left,
// 2 above right, 4 below left, 8 below right; the two diagonal codes draw two pieces.
extern const char* const kBorderFrames[16][2];
