#pragma once
// The play tool's state document: one JSON object (on one line) with the level, the
// frame, the HUD's score, limit, stars and missions, whether the missions are complete,
// the popups on the running scene, and every cell of the map with its objects.
//
//   {"level":1,"frame":120,"score":340,"limit":{"mode":"moves","value":14},
//    "stars":{"earned":0,"thresholds":[1000,1800,2600]},
//    "missions":[{"key":"score","target":1000,"counter":340}],"missionComplete":false,
//    "popups":["LayerEndGame"],"window":{"startRow":0,"endRow":7},
//    "board":[{"column":0,"row":0,"inWindow":true,"flags":{"tileselect":false},
//              "erasePending":["gem"],"objects":[{"type":"gem","name":"red","state":"normal",
//              "ids":["red"]}]}, ...]}
//
// Object entries carry the attributes that change in play: counters ("numFrame",
// "curentFrame", "numBomb", "numcollect", "currentstate"), "state", "group" and colour ids.
//
// "phases" is what the between-move phases read next: the rules' attributes map (per-move
// flags, "is" switches, pending data), the colours knocked off colour blocks and waiting
// to recolour gems, the bottle that took the last unit, and per object, over the whole
// map (bottom row first): bombs with their counter, bottles with their fill, colour blocks
// with the colours they still ask for, enemies, converters and jumpers with their state
// (the active converter of each group and the active jumper read "active").
//
//   "phases":{"attributes":{"canSwap":false,"isupdateJumper":false,...},"colourSprites":["red"],
//             "lastBottle":{"column":2,"row":4},
//             "bombs":[{"column":1,"row":3,"kind":"bom1","counter":4}],
//             "bottles":[{"column":2,"row":4,"state":"active","movesToActive":0,"fill":2,"capacity":6}],
//             "colourBlocks":[{"column":3,"row":2,"colours":["red","blue"]}],
//             "enemies":[{"column":5,"row":1,"state":"stun","group":"a"}],
//             "converters":[{"column":0,"row":0,"state":"active","group":"1","index":1}],
//             "jumpers":[{"column":4,"row":6,"state":"active"}]}

#include <string>

class Level;
namespace engine {
class Scene;
}

namespace play {

// The board part alone: the "board" array of the document.
std::string boardJson(const Level& level);

// The whole document for the game scene on `scene` (a scene without a game scene gives
// the frame, the popups and nulls for the rest).
std::string stateJson(engine::Scene* scene, long frame);

} // namespace play
