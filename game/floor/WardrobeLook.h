#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/rigs/PersonFigure.h"

#include <vector>

// What one wardrobe item puts on a person: a hair item, a cloth item, an eyes item, in the wardrobe's order.
struct HairLook {
    HairStyle hairStyle = HairStyle::Short;
    engine::Color hairColor{0.18f, 0.11f, 0.06f, 1.0f};
    Headwear headwear = Headwear::None;
    engine::Color headwearColor{0.1f, 0.12f, 0.2f, 1.0f};
};

struct ClothLook {
    engine::Color shirtColor{0.16f, 0.42f, 0.72f, 1.0f};
    bool longSleeves = false;
};

struct EyesLook {
    engine::Color eyeColor{0.12f, 0.08f, 0.05f, 1.0f};
    // Dark glasses over the eyes; none while its alpha is 0.
    engine::Color glassesColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// Dresses the player's figure (walking in third person, or riding) in the hair, cloth and eyes chosen in the
// front end's wardrobe, read from the stored choices each time it is activated. Sits on the figure's object
// or on a child of it. A stored choice outside its list is logged and leaves that part of the figure as it
// is.
class WardrobeLook : public engine::Component {
public:
    static void Reflect();

    std::vector<HairLook> hairs;
    std::vector<ClothLook> cloths;
    std::vector<EyesLook> eyes;
    // None takes the figure of this object or, failing that, of its parent.
    engine::Ref<PersonFigure> figure;

    // Puts the stored choices on the figure.
    void Apply();

protected:
    void OnActivate() override;
};
