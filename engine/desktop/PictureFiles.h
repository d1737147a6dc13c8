#pragma once
// Pictures the desktop drawers look up by file name on every frame (bitmap-font pages,
// particle textures). A file that failed to load is not tried again until the next host
// opens: the texture cache logs it once, and a missing file costs no disk access per frame.

#include <string>

namespace engine {

class Texture2D;

namespace desktop {

// The cached texture of `file`, loading it the first time; nullptr for an empty name or
// a file that cannot be loaded.
Texture2D* pictureFile(const std::string& file);
// Lets failed files be tried again (a new host, maybe a new resource root).
void forgetMissingPictureFiles();

} // namespace desktop
} // namespace engine
