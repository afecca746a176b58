#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

enum class HairStyle { Bald, Short, Long, Bun, Mohawk };
enum class Headwear { None, Cap, Hood };

// Makes the person of an Animator's humanoid rig visible: before the first frame it puts meshes on the bones
// (a head with a face and hair, a trunk, limbs, hands and shoes, a cap or a hood), so the figure moves as the
// animator poses the bones. Needs an Animator on its object; a figure copied with its meshes is dressed
// again in its own colours rather than given a second set.
class PersonFigure : public engine::Component {
public:
    static void Reflect();

    engine::Color skinColor{0.86f, 0.67f, 0.52f, 1.0f};
    engine::Color hairColor{0.18f, 0.11f, 0.06f, 1.0f};
    engine::Color eyeColor{0.12f, 0.08f, 0.05f, 1.0f};
    HairStyle hairStyle = HairStyle::Short;
    engine::Color shirtColor{0.16f, 0.42f, 0.72f, 1.0f};
    // Sleeves to the wrist in the shirt's colour; otherwise the forearms show the skin.
    bool longSleeves = false;
    engine::Color trousersColor{0.17f, 0.18f, 0.24f, 1.0f};
    engine::Color shoesColor{0.08f, 0.07f, 0.07f, 1.0f};
    engine::Color solesColor{0.85f, 0.85f, 0.82f, 1.0f};
    Headwear headwear = Headwear::None;
    engine::Color headwearColor{0.1f, 0.12f, 0.2f, 1.0f};
    // A badge on the chest and on the cap's front; none while its alpha is 0.
    engine::Color badgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Dark glasses over the eyes; none while its alpha is 0.
    engine::Color glassesColor{0.0f, 0.0f, 0.0f, 0.0f};

    // A thief at work: a dark hooded top over everything, dark trousers. False gives the own clothes back.
    void SetDisguised(bool disguised);
    bool IsDisguised() const { return disguised_; }
    // Sets every piece's colour from the fields, after they changed; a piece the look leaves out is not
    // drawn.
    void Dress();

protected:
    void OnFirstFrame() override;

private:
    bool disguised_ = false;
    std::vector<engine::Ref<engine::MeshRenderer>> pieces_;
};
