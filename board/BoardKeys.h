#pragma once
// The type key of each board class: the key of a cell's children, of the pools and
// of the catalogue sections.

class MTile;
class Gem;
class Block;
class Cage;
class Slime;
class Bottle;
class BlockChangeColor;
class ConvertGemToBlock;
class ChangeType;
class Item;
class Enemy;
class Jumper;
class Tele;
class NullObject;

template <typename T>
struct BoardKey;

#define BOARD_KEY(Class, text) \
    template <>                \
    struct BoardKey<Class> {   \
        static constexpr const char* value = text; \
    }
BOARD_KEY(MTile, "tile");
BOARD_KEY(Gem, "gem");
BOARD_KEY(Block, "block");
BOARD_KEY(Cage, "cage");
BOARD_KEY(Slime, "slime");
BOARD_KEY(Bottle, "bottle");
BOARD_KEY(BlockChangeColor, "blockchangecolor");
BOARD_KEY(ConvertGemToBlock, "convertgemtoblock");
BOARD_KEY(ChangeType, "changetype");
BOARD_KEY(Item, "item");
BOARD_KEY(Enemy, "enemy");
BOARD_KEY(Jumper, "jumper");
BOARD_KEY(Tele, "tele");
BOARD_KEY(NullObject, "null");
#undef BOARD_KEY
