/*
 * Registers a component whose single bound operation asks the engine for the scene at build index
 * 1.
 */
#include "flow/placeholderMenu.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(placeholderMenu)

void placeholderMenu::describe(Describer& d) { d.operation("play", this, &placeholderMenu::play); }

void placeholderMenu::play() { engine().loadScene(1); }

}  // namespace hs
