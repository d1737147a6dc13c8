#pragma once
// Start-up of the board model's data, in one place for the game, the level tool, the
// tests and the benchmarks: the tile catalogue ("data/tile.xml"), the level object
// definitions ("data/leveltmx.xml") and the four board measures copied from the
// configuration ("tilesize", "tileTMXsize", "tilespeedfalling",
// "tileaccelerationfalling") into the MTile statics.
//
// Call it once the configuration (MConfig) has loaded "data/config.xml". The two
// catalogues load only once per run; the measures are copied on every call.
void loadBoardData();
