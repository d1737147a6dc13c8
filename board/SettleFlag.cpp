/*
 * Defines the settle flag once for all includers, initially raised.
 */
#include "board/SettleFlag.h"

namespace board {
bool isUpdateTransform = true;
}
