#pragma once
// One call for test fixtures: empties the texture and sprite-frame caches and the
// bitmap-font cache, closes the TrueType fonts and removes the screen-capture backend.

namespace engine {

void resetRenderCachesForTests();

} // namespace engine
