#pragma once

#include <string>

namespace engine {
class GameObject;
class ScriptDriver;
class World;
} // namespace engine

// The object a script line names: a scene path, a script target (TYPE, TYPE#K, PATH:TYPE), or TYPE.FIELD for
// a component field that holds an object (GUIManage.carBuyBtn). Null with the reason when nothing matches.
engine::GameObject* ResolveObjectTarget(const engine::ScriptDriver& driver, engine::World& world,
                                        const std::string& target, std::string& error);
