#pragma once

#include <vector>

// The music loops, each made in code and joining its end to its start without a seam.
namespace engine::music {

// A short arpeggio over a bass line (the demo scene).
std::vector<float> Loop();
// Bright and light, for the menu: a plucked arpeggio over soft chords.
std::vector<float> Menu();
// Easy lounge for the showroom floor: electric-piano chords, a walking bass and a brushed beat.
std::vector<float> Showroom();
// Bouncy and playful, for the balloon games: a skipping melody over a bass that hops between root and fifth.
std::vector<float> Balloons();

} // namespace engine::music
