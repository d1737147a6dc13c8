/*
 * Loads the tile catalogue and level objects, then converts four configuration texts into the
 * MTile statics, from which the falling code takes its cell size, speed and acceleration.
 */
#include "board/BoardData.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "services/MConfig.h"

void loadBoardData() {
    MTile::loadXmlData();
    Level::loadxmlTMX();
    MConfig& config = *MConfig::getInstance();
    MTile::_tileSize = strTo<engine::Size>(config["tilesize"]);
    MTile::_tileTMXSize = strTo<engine::Size>(config["tileTMXsize"]);
    MTile::_tileSpeedFalling = strTo<float>(config["tilespeedfalling"]);
    MTile::_tileAccelerationFalling = strTo<float>(config["tileaccelerationfalling"]);
}
