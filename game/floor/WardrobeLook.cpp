/*
 * Turns the wardrobe's stored choice numbers into styles and colours on a PersonFigure. Activation
 * first settles which figure to dress, then Apply looks up one entry in each of the three lists
 * and copies its fields across. The parts are independent, so a bad choice in one list still lets
 * the other two through.
 */
#include "game/floor/WardrobeLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "game/core/MenuKeys.h"

namespace {

// The stored choice of a category when it names an item of the list; otherwise logged, and none.
template <class Look>
const Look* Chosen(const std::vector<Look>& looks, const char* key, const engine::GameObject& owner) {
    // A choice that was never stored reads as 0, which picks the first item of the list.
    const int32_t index = engine::Preferences::Current().GetInt(key, 0);
    // With three items, 0 to 2 pass, while -1 and 3 fall through to the warning. The pointer
    // returned leads into the component's own list, so it must not be kept across a change to that
    // list.
    if (index >= 0 && static_cast<size_t>(index) < looks.size()) {
        return &looks[static_cast<size_t>(index)];
    }
    // An empty list gives null without a warning, so a figure set up with no items of one kind
    // stays quiet.
    if (!looks.empty()) {
        engine::Log().warn(
            "{}: the stored {} choice {} is not one of the {} items; that part is left as it is",
            owner.Path(), key, index, looks.size());
    }
    return nullptr;
}

} // namespace

void WardrobeLook::Reflect() {
    auto& r = engine::Reflection::Instance();
    r.Record<HairLook>("HairLook")
        .Field("hairStyle", &HairLook::hairStyle)
        .Field("hairColor", &HairLook::hairColor)
        .Field("headwear", &HairLook::headwear)
        .Field("headwearColor", &HairLook::headwearColor);
    r.Record<ClothLook>("ClothLook")
        .Field("shirtColor", &ClothLook::shirtColor)
        .Field("longSleeves", &ClothLook::longSleeves);
    r.Record<EyesLook>("EyesLook")
        .Field("eyeColor", &EyesLook::eyeColor)
        .Field("glassesColor", &EyesLook::glassesColor);
    r.Register<WardrobeLook>("WardrobeLook")
        .Field("hairs", &WardrobeLook::hairs)
        .Field("cloths", &WardrobeLook::cloths)
        .Field("eyes", &WardrobeLook::eyes)
        .Field("figure", &WardrobeLook::figure)
        .Operation("Apply", &WardrobeLook::Apply);
}

void WardrobeLook::OnActivate() {
    // A figure already set wins; the search runs only while the reference is empty, and what it
    // finds is kept for later activations.
    if (!figure) {
        figure = GetGameObject().GetComponent<PersonFigure>();
    }
    if (!figure) {
        if (engine::Transform* parent = GetTransform().Parent()) {
            figure = parent->GetGameObject().GetComponent<PersonFigure>();
        }
    }
    Apply();
}

void WardrobeLook::Apply() {
    PersonFigure* person = figure.Get();
    if (!person) {
        engine::Log().warn("{}: WardrobeLook has no PersonFigure to dress", GetGameObject().Path());
        return;
    }
    const engine::GameObject& owner = GetGameObject();
    if (const HairLook* hair = Chosen(hairs, MenuKeys::HAIR, owner)) {
        person->hairStyle = hair->hairStyle;
        person->hairColor = hair->hairColor;
        person->headwear = hair->headwear;
        person->headwearColor = hair->headwearColor;
    }
    if (const ClothLook* cloth = Chosen(cloths, MenuKeys::CLOTH, owner)) {
        person->shirtColor = cloth->shirtColor;
        person->longSleeves = cloth->longSleeves;
    }
    if (const EyesLook* look = Chosen(eyes, MenuKeys::EYES, owner)) {
        person->eyeColor = look->eyeColor;
        person->glassesColor = look->glassesColor;
    }
    // Called once after all the copies, and even when no choice was valid.
    person->Dress();
}
