#pragma once
// The game's JSON conversion: JSON text or files into the engine's variant values,
// and variant values back into compact JSON. It is the platform library's
// conversion under the names the game code uses.

#include "platform/KvJsonUtils.h"

using ValueJsonStringVisitor = KvValueJsonStringVisitor;
using JsonUtils = KvJsonUtils;
