#pragma once
// The fields every cell entry of the programs' JSON documents opens with (the play tool's
// board, the level tool's cells), through any rapidjson writer:
//   "column":C,"row":R,"inWindow":B,"flags":{"NF":false,...}
// Header only, over the board's cell type.

#include "board/MTile.h"

namespace app {

template <typename Writer>
void writeCellPlace(Writer& w, int column, int row, bool inWindow, const MTile& cell) {
    w.Key("column");
    w.Int(column);
    w.Key("row");
    w.Int(row);
    w.Key("inWindow");
    w.Bool(inWindow);
    w.Key("flags");
    w.StartObject();
    for (const auto& flag : cell.attrs) {
        w.Key(flag.first.c_str());
        w.Bool(cell.getAttr<bool>(flag.first));
    }
    w.EndObject();
}

} // namespace app
