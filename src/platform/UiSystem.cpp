/*
 * Lists registered UI elements as raw pointers in order of registration; remove erases every
 * matching entry and ignores a pointer that was not added.
 */
#include "platform/UiSystem.h"

#include <algorithm>

namespace hs {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;
void UiSystem::draw() {}
void UiSystem::label(float, float, float, float, const std::string&, Color, int) {}
void UiSystem::add(UiElement* e) { elements_.push_back(e); }
void UiSystem::remove(UiElement* e) { elements_.erase(std::remove(elements_.begin(), elements_.end(), e), elements_.end()); }

}  // namespace hs
