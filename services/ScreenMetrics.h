#pragma once
// The services' one window on the engine's view: the design resolution (0 by 0
// while there is no view) and the visible rectangle in design units.

#include "engine/base/Geometry.h"

namespace screen_metrics {

engine::Size designResolution();
engine::Rect visibleRect();

} // namespace screen_metrics
