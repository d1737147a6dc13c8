#pragma once
// The type key of each board class: the key of a cell's children, of the pools and
// of the catalogue sections.

#include <string_view>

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

// Each key also has a slot, its place in kBoardKeyTexts, so a cell can keep one entry
// per key in a plain array (see ChildMap).
#define BOARD_KEY(Class, index, text)                \
    template <>                                      \
    struct BoardKey<Class> {                         \
        static constexpr const char* value = text;   \
        static constexpr int slot = index;           \
    }
BOARD_KEY(MTile, 0, "tile");
BOARD_KEY(Gem, 1, "gem");
BOARD_KEY(Block, 2, "block");
BOARD_KEY(Cage, 3, "cage");
BOARD_KEY(Slime, 4, "slime");
BOARD_KEY(Bottle, 5, "bottle");
BOARD_KEY(BlockChangeColor, 6, "blockchangecolor");
BOARD_KEY(ConvertGemToBlock, 7, "convertgemtoblock");
BOARD_KEY(ChangeType, 8, "changetype");
BOARD_KEY(Item, 9, "item");
BOARD_KEY(Enemy, 10, "enemy");
BOARD_KEY(Jumper, 11, "jumper");
BOARD_KEY(Tele, 12, "tele");
BOARD_KEY(NullObject, 13, "null");
#undef BOARD_KEY

// The key texts in slot order (the asserts below check each class sits at its slot).
inline constexpr std::string_view kBoardKeyTexts[] = {
    BoardKey<MTile>::value,  BoardKey<Gem>::value,   BoardKey<Block>::value,  BoardKey<Cage>::value,
    BoardKey<Slime>::value,  BoardKey<Bottle>::value, BoardKey<BlockChangeColor>::value,
    BoardKey<ConvertGemToBlock>::value, BoardKey<ChangeType>::value, BoardKey<Item>::value,
    BoardKey<Enemy>::value,  BoardKey<Jumper>::value, BoardKey<Tele>::value,  BoardKey<NullObject>::value,
};
inline constexpr int kBoardKeyCount = static_cast<int>(sizeof(kBoardKeyTexts) / sizeof(kBoardKeyTexts[0]));

// The slot of a board type key, or -1 for any other text. Length and first letter
// tell the keys apart almost always, so the full comparison runs about once.
constexpr int boardKeySlot(std::string_view key) noexcept {
    if (key.empty()) return -1;
    for (int i = 0; i < kBoardKeyCount; ++i) {
        const std::string_view text = kBoardKeyTexts[i];
        if (text.size() == key.size() && text[0] == key[0] && text == key) return i;
    }
    return -1;
}

// Each class's slot holds its own text, and its text finds that slot.
#define BOARD_KEY_SLOT_MATCHES(Class)                                                                 \
    static_assert(kBoardKeyTexts[BoardKey<Class>::slot] == std::string_view(BoardKey<Class>::value)); \
    static_assert(boardKeySlot(BoardKey<Class>::value) == BoardKey<Class>::slot)
BOARD_KEY_SLOT_MATCHES(MTile);
BOARD_KEY_SLOT_MATCHES(Gem);
BOARD_KEY_SLOT_MATCHES(Block);
BOARD_KEY_SLOT_MATCHES(Cage);
BOARD_KEY_SLOT_MATCHES(Slime);
BOARD_KEY_SLOT_MATCHES(Bottle);
BOARD_KEY_SLOT_MATCHES(BlockChangeColor);
BOARD_KEY_SLOT_MATCHES(ConvertGemToBlock);
BOARD_KEY_SLOT_MATCHES(ChangeType);
BOARD_KEY_SLOT_MATCHES(Item);
BOARD_KEY_SLOT_MATCHES(Enemy);
BOARD_KEY_SLOT_MATCHES(Jumper);
BOARD_KEY_SLOT_MATCHES(Tele);
BOARD_KEY_SLOT_MATCHES(NullObject);
#undef BOARD_KEY_SLOT_MATCHES
