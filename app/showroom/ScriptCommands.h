#pragma once

namespace engine {
class ScriptDriver;
class World;
} // namespace engine

// Adds the script lines that work the interface and the keys:
//
//   press TARGET   clicks a button, toggle or input field, then runs one frame. TARGET is a scene path, a
//                  script target (TYPE, TYPE#K, PATH:TYPE), or TYPE.FIELD for a component field that holds
//                  the widget's object (GUIManage.carBuyBtn). A hidden or non-interactable widget stops the
//                  script: a player could not press it either.
//   type TEXT      types TEXT (the rest of the line, or one quoted JSON text) into the input field pressed
//                  last, replacing its text as a phone's keyboard does, and confirms it with Return.
//   key NAME       presses a key (A, Digit5, Space, Return, Escape, Home, Menu...) for one frame and
//                  releases it in the next.
//
// and the walking lines, enter and leave (WalkScriptCommands.h).
void AddScriptCommands(engine::ScriptDriver& driver, engine::World& world);
