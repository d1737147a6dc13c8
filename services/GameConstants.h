#pragma once
// The game's shared names: level and map attribute keys, per-move flag keys of the
// rules, JSON keys of the data files, font files, data file paths, UI layout paths
// and saved-progress keys. Every game source spells these through this header so a
// key is written the same way everywhere. Values listed twice are two constants on
// purpose (one per use). Misspellings are part of the data formats; keep them.
//
// Plain constexpr pointers: no static-initialisation order to worry about.

#include "engine/base/Geometry.h"

// --- level attributes (the level's attribute map) ---
inline constexpr const char* LEVEL_MAP = "levelMap";
inline constexpr const char* LEVEL_NUMBER_COLUMN = "numberColumn";
inline constexpr const char* LEVEL_NUMBER_ROW = "numberRow";
inline constexpr const char* LEVEL_START_COLUMN = "startColumn";
inline constexpr const char* LEVEL_START_ROW = "startRow";
inline constexpr const char* LEVEL_END_COLUMN = "endColumn";
inline constexpr const char* LEVEL_END_ROW = "endRow";

// --- object groups of a level tile map ---
inline constexpr const char* GROUP_TUTORIAL_GAME = "tg";
inline constexpr const char* GROUP_TUTORIAL_ITEM = "tui";
inline constexpr const char* GROUP_VALUE = "value";
inline constexpr const char* GROUP_PATHS = "paths";

// --- keys of the rules' per-move attribute maps (header order kept) ---
inline constexpr const char* ATTR_NUMBER_GEM_SPECIAL_CREATE = "numberGemSpecialCreate";
inline constexpr const char* ATTR_CAN_BLOCK_EAT_GEM = "canBlockEatGem";
inline constexpr const char* ATTR_CHANGE_TYPE_GEM = "changeTypeGem";
inline constexpr const char* ATTR_CAN_SWAP = "canSwap";
inline constexpr const char* ATTR_CAN_MATCH_BOMB = "canMatchBomb";
inline constexpr const char* BOMB_NUM = "num"; // a bomb entry of "data/bomExplosive.json"
inline constexpr const char* ATTR_UPDATE_BLOCK = "updateBlock";
inline constexpr const char* ATTR_UPDATE_BOTTLE_PREACTIVE = "updatebottlepreactive";
inline constexpr const char* ATTR_BLOCK_CHANGE_COLOR = "blockChangeColor";
inline constexpr const char* ATTR_ENEMY_COORD_UPDATED = "enemyCoordUpdated";
inline constexpr const char* ATTR_ENEMY_COORD_DESTROY = "enemyCoordDestroy";
inline constexpr const char* ATTR_UPDATE_ENEMY_NEXT_TURN = "updateEnemyNextTurn";
inline constexpr const char* ATTR_UPDATE_JUMPER = "updateJumper";
inline constexpr const char* ATTR_ADD_NEW_ITEM_MISSION = "addNewItemMission";
inline constexpr const char* CLEAR_CROSS_TL = "clearCross_TL";
inline constexpr const char* CLEAR_CROSS_TR = "clearCross_TR";
inline constexpr const char* CLEAR_CROSS_BR = "clearCross_BR";
inline constexpr const char* CLEAR_CROSS_BL = "clearCross_BL";
inline constexpr const char* ATTR_SCROLL_MAP = "scrollMap";
inline constexpr const char* ATTR_TRANSFORM_PATH = "transformpath";
inline constexpr const char* ATTR_CONVERT_GEM_TO_BLOCK = "convertgemtoBlock";

// --- level-map page data ---
inline constexpr const char* MAP_ATTRIBUTES = "attributes";
inline constexpr const char* MAP_SIZE = "size";
inline constexpr const char* MAP_BACKGROUND = "background";
inline constexpr const char* MAP_Z = "z";
inline constexpr const char* MAP_IMAGE = "image";
inline constexpr const char* MAP_CENTER = "center";
inline constexpr const char* MAP_BACKGROUND_POS = "pos"; // page backgrounds
inline constexpr const char* MAP_LOCATIONS = "locations";
inline constexpr const char* MAP_LOCATION_POS = "pos";   // level-button locations

// --- score tables "data/score.json" ---
inline constexpr const char* SCORE_NORMAL = "normal";
inline constexpr const char* SCORE_COLUMN_OR_ROW = "columnorrow";
inline constexpr const char* SCORE_COLUMN_AND_ROW = "columnandrow";
inline constexpr const char* SCORE_MAIN = "main";
inline constexpr const char* SCORE_CHILD1 = "child1";
inline constexpr const char* SCORE_CHILD2 = "child2";
inline constexpr const char* SCORE_ENDGAME = "endgame";
inline constexpr const char* SCORE_ENDGAME_NORMAL = "normal"; // inside "endgame"
inline constexpr const char* SCORE_COR = "cor";

// --- HUD values and missions; "moves" and "time" are also the two level modes ---
inline constexpr const char* HUD_SCORE = "score";
inline constexpr const char* HUD_MOVES = "moves";
inline constexpr const char* HUD_TIME = "time";
inline constexpr const char* HUD_GEM_CONNECT = "gemconnect";

// --- booster record of "data/items.json" ---
inline constexpr const char* ITEM_KEY = "key";
inline constexpr const char* ITEM_IMAGE = "image";
inline constexpr const char* ITEM_NAME = "name";
inline constexpr const char* ITEM_BOOSTER = "booster";
inline constexpr const char* ITEM_NOTE = "note";
inline constexpr const char* ITEM_TARGET = "target";
inline constexpr const char* ITEM_QUANTITY1 = "quantity1";
inline constexpr const char* ITEM_PRICE1 = "price1";
inline constexpr const char* ITEM_QUANTITY2 = "quantity2";
inline constexpr const char* ITEM_PRICE2 = "price2";
inline constexpr const char* ITEM_QUANTITY3 = "quantity3";
inline constexpr const char* ITEM_PRICE3 = "price3";

// --- font files ---
inline constexpr const char* FONT_BOTTLE_LABEL = "fonts/Marker Felt.ttf";
inline constexpr const char* FONT_CAGE_LABEL = "fonts/font_score_show.fnt";
inline constexpr const char* FONT_GEM_LABEL = "fonts/arial.ttf";
inline constexpr const char* FONT_SCORE_SHOW = "fonts/font_score_show.fnt";

// Position of a gem's label inside its cell, as fractions of the cell size.
inline constexpr engine::Vec2 GEM_LABEL_ANCHOR{0.5f, 0.3f};

// --- data files ---
inline constexpr const char* FILE_TILE = "data/tile.xml";
inline constexpr const char* FILE_CONFIG = "data/config.xml";
inline constexpr const char* FILE_LEVEL_TMX = "data/leveltmx.xml";
inline constexpr const char* FILE_LOADING = "data/loading.json";
inline constexpr const char* FILE_GEM_SPECIAL = "data/gemSpecial.json";
inline constexpr const char* FILE_BOM_EXPLOSIVE = "data/bomExplosive.json";
inline constexpr const char* FILE_SCORE = "data/score.json";
inline constexpr const char* FILE_ITEMS = "data/items.json";
inline constexpr const char* FILE_SOUND = "data/sound.json";

// --- UI layouts: screens ---
inline constexpr const char* CSB_MENU = "cos/game_ui/layer_menu.csb";
inline constexpr const char* CSB_ENDGAME = "cos/game_ui/layer_endgame.csb";
inline constexpr const char* CSB_ENDGAME_STAR = "cos/game_ui/layer_endgame_star.csb";
inline constexpr const char* CSB_SELECT_BOOSTER = "cos/game_ui/layer_select_booster.csb";
inline constexpr const char* CSB_GAMEOVER = "cos/game_ui/layer_gameover.csb";
inline constexpr const char* CSB_PAUSE = "cos/game_ui/layer_pause.csb";
inline constexpr const char* CSB_SELECTLEVEL_BTNSTAGE = "cos/game_ui/layer_selectlevel_btnstage.csb";
inline constexpr const char* CSB_GAMEPLAY_TOPBAR = "cos/game_ui/layer_gameplay_topbar.csb";
inline constexpr const char* CSB_GAMEPLAY_BOTTOMBAR = "cos/game_ui/layer_gameplay_bottombar.csb";
inline constexpr const char* CSB_GAMEPLAY_STAR = "cos/game_ui/layer_gameplay_star.csb";
inline constexpr const char* CSB_TUTORIAL_TUT = "cos/game_ui/layer_tutorial_tut.csb";
inline constexpr const char* CSB_SELECTLEVEL_BOTTOMBAR = "cos/game_ui/layer_selectlevel_bottombar.csb";
inline constexpr const char* CSB_SELECTLEVEL_TOPBAR = "cos/game_ui/layer_selectlevel_topbar.csb";
inline constexpr const char* CSB_SETTING = "cos/game_ui/layer_setting.csb";
inline constexpr const char* CSB_STOREITEM = "cos/game_ui/layer_storeitem.csb";
inline constexpr const char* CSB_DAILYMISSION = "cos/game_ui/layer_dailymission.csb";
inline constexpr const char* CSB_DAILYBONUS = "cos/game_ui/layer_dailybonus.csb";
inline constexpr const char* CSB_GAMEPLAY_OUTOF_MOVE = "cos/game_ui/layer_gameplay_outof_move.csb";
inline constexpr const char* CSB_GAMEPLAY_OUTOF_TIME = "cos/game_ui/layer_gameplay_outof_time.csb";
inline constexpr const char* CSB_GAMEPLAY_QUIT = "cos/game_ui/layer_gameplay_quit.csb";
inline constexpr const char* CSB_NODE_WAITING = "cos/game_ui/node_waiting.csb";
inline constexpr const char* CSB_NODE_RATEGAME = "cos/game_ui/node_rategame.csb";
inline constexpr const char* CSB_MISSIONINFO = "cos/game_ui/layer_missioninfo.csb";
inline constexpr const char* CSB_OUTOF_LIVE = "cos/game_ui/layer_outof_live.csb";
inline constexpr const char* CSB_SELECTLEVEL_BUYLIVE = "cos/game_ui/layer_selectlevel_buylive.csb";

// --- UI layouts: mission icons ---
inline constexpr const char* CSB_MISSION_BLOCK = "cos/mission/block.csb";
inline constexpr const char* CSB_MISSION_DIAMOND = "cos/mission/Diamond.csb";
inline constexpr const char* CSB_MISSION_SLIME = "cos/mission/slime.csb";
inline constexpr const char* CSB_MISSION_CAGE = "cos/mission/cage.csb";
inline constexpr const char* CSB_MISSION_CAGE_0 = "cos/mission/cage_0.csb";
inline constexpr const char* CSB_MISSION_CAGE_1 = "cos/mission/cage_1.csb";
inline constexpr const char* CSB_MISSION_GEMCONNECT = "cos/mission/gemconnect.csb";
inline constexpr const char* CSB_MISSION_TARGET = "cos/mission/target.csb";

// --- UI layouts: effects and the slot machine ---
inline constexpr const char* CSB_EFFECT_CONNECT = "cos/effect/connect.csb";
inline constexpr const char* CSB_EFFECT_MARKER = "cos/effect/ko_bit_dat_ten_la_gi.csb";
inline constexpr const char* CSB_SLOTMACHINE = "cos/addonUI/layer_slotmachine.csb";
inline constexpr const char* CSB_SLOTMACHINE_WIN = "cos/addonUI/slotmachine_win.csb";

// --- saved-progress keys and key prefixes ---
inline constexpr const char* SAVE_LEVEL_PASSED = "level_passed";
inline constexpr const char* SAVE_COIN = "coincoincoin";
inline constexpr const char* SAVE_SCORE_PREFIX = "scorescorescore";            // + level number
inline constexpr const char* SAVE_TOTAL_SCORE = "scoresctotalscoreorescore";
inline constexpr const char* SAVE_TOTAL_STAR = "scototalstaroreorescore";
inline constexpr const char* SAVE_NUMBER_STAR_PREFIX = "number_start";         // + level number
inline constexpr const char* SAVE_ITEM_PREFIX = "iteitemitemitemm";            // + booster key
