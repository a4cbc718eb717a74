/*
 * Owns an input collector and a single Input object. beginFrame overwrites that object with the
 * collector's next snapshot, so a reference taken from input() stays valid for the system's
 * lifetime and shows the newest frame rather than the one it was taken in.
 */
#include "platform/InputSystem.h"

#include "platform/Input.h"
#include "platform/InputCollector.h"

namespace hs {

InputSystem::InputSystem(Engine& engine)
    : engine_(engine), collector_(std::make_unique<InputCollector>()), input_(std::make_unique<Input>()) {}
InputSystem::~InputSystem() = default;
void InputSystem::pollWindowEvents() {}
void InputSystem::beginFrame() { *input_ = collector_->beginFrame(); }
const Input& InputSystem::input() const { return *input_; }
InputCollector& InputSystem::collector() { return *collector_; }
bool InputSystem::loadReplay(const std::string&, std::string* error) {
  if (error) *error = "replays are not wired yet";
  return false;
}
bool InputSystem::startRecording(const std::string&, std::string* error) {
  if (error) *error = "recording is not wired yet";
  return false;
}
void InputSystem::finishRecording() {}

}  // namespace hs
