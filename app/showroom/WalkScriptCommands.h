#pragma once

namespace engine {
class ScriptDriver;
class World;
} // namespace engine

// Adds the script lines that walk the player about:
//
//   enter TARGET   puts the active player rig (the active object tagged "Player") inside the trigger volume
//   on
//                  TARGET's object and runs frames until a physics step has seen it there
//   leave TARGET   puts the rig just outside that volume, on the side it stands, and does the same
//
// TARGET is read as in `press`. The rig is moved, not the volume, so the stand or door hears real contacts.
void AddWalkScriptCommands(engine::ScriptDriver& driver, engine::World& world);
