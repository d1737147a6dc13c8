#include "screens/map/LayerSelectLevel_Hud.h"

#include "services/UserData.h"

void LayerSelectLevel_Hud::onExit() {
    engine::Layer::onExit();
    UserData::share()->save();
}
