#pragma once
// The board layer of the game scene. For now it holds only the flag the board model
// raises when cells have erased objects or moved, so the layer runs gravity and refill
// on that frame. The flag's storage lives in board/ so the board links on its own.

class MainGame {
public:
    // True when the library loads; the board only ever sets it to true.
    static bool _isUpdateTransform;
};
