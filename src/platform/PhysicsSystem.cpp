/*
 * Creates and owns one physics world, destroyed with the system; the destructor is defined here
 * because unique_ptr needs PhysicsWorld complete.
 */
#include "platform/PhysicsSystem.h"

#include "platform/PhysicsWorld.h"

namespace hs {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;
void PhysicsSystem::step() {}
GameObject* PhysicsSystem::rayCastFirst(Vec2, Vec2) const { return nullptr; }
void PhysicsSystem::add(Collider*) {}
void PhysicsSystem::remove(Collider*) {}

}  // namespace hs
