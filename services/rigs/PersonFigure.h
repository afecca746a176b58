#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

// Makes the person of an Animator's humanoid rig visible: before the first frame it puts a mesh on every
// bone (a head, a trunk, limbs, hands and feet), so the figure moves as the animator poses the bones. Needs
// an Animator on its object; a bone that already carries a mesh (a copied figure) is left as it is.
class PersonFigure : public engine::Component {
public:
    static void Reflect();

    engine::Color skinColor{0.86f, 0.67f, 0.52f, 1.0f};
    engine::Color shirtColor{0.16f, 0.42f, 0.72f, 1.0f};
    engine::Color trousersColor{0.17f, 0.18f, 0.24f, 1.0f};
    engine::Color shoesColor{0.08f, 0.07f, 0.07f, 1.0f};

protected:
    void OnFirstFrame() override;
};
