#pragma once

#include <vector>

// The sound effects, each made in code (see AudioClipLibrary for their names and uses).
namespace engine::effects {

std::vector<float> Click();
std::vector<float> Chime();
std::vector<float> WheelTick();
std::vector<float> WheelWin();
std::vector<float> Footstep();
std::vector<float> DoorChime();
std::vector<float> Till();
std::vector<float> TheftAlarm();
std::vector<float> GuardWhistle();
std::vector<float> BalloonPop();
std::vector<float> Cry();
// The archer's bow: the string creaking as it is drawn, the arrow leaving it, the arrow striking home.
std::vector<float> BowDraw();
std::vector<float> ArrowLoose();
std::vector<float> ArrowThud();

// Engine loops: whole cycles of every part fit the clip, so each loops without a seam at any pitch.
std::vector<float> EngineHum();
std::vector<float> EngineCommuter();
std::vector<float> EngineTourer();
std::vector<float> EngineSport();

} // namespace engine::effects
