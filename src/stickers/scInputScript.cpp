#include "stickers/scInputScript.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scInputScript)

void scInputScript::describe(Describer& d) { d.field("ignorePlayerSticker", ignorePlayerSticker); }

}  // namespace hs
