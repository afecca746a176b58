/*
 * Describes a small menu scene as JSON and has the test world build it. The helpers in the unnamed
 * namespace make numbered objects and the matching lists of paths, and BuildMenu() joins them:
 * first the interface, the dressed character and the main character, then the object with the
 * MainMenu component whose fields point at them by path. A renamed object therefore needs its path
 * changed in the component's fields and in the tests. StartMenu() adds the frame in which the menu
 * starts, and Shown() and Label() read the result.
 */
#include "tests/game/frontend/MenuTestWorld.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameCoreTypes.h"
#include "game/floor/GameFloorTypes.h"
#include "game/frontend/GameFrontendTypes.h"
#include "game/ui/AdRequests.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The component list is written even when it is empty, while the children key is left out if there
// are none. The arguments are taken by value, so that they can be moved into the result.
Json Object(const std::string& name, Json components = Json::array(), Json children = Json::array(),
            bool active = true) {
    Json o = {{"name", name}, {"active", active}, {"components", std::move(components)}};
    if (!children.empty()) {
        o["children"] = std::move(children);
    }
    return o;
}

Json TextObject(const std::string& name) {
    // Json::array() keeps the outer level a list. Plain nested braces of name and value pairs
    // would be read by the library as one object.
    return Object(name, Json::array({{{"type", "Text"}, {"text", ""}}}));
}

// Numbers run from 0 as in ItemButtons() and Models(), so prefix and count must agree with theirs.
// Paths("UI/Hair/Hair", 4) gives UI/Hair/Hair0 to UI/Hair/Hair3, the buttons that
// ItemButtons("Hair", 4, 1) makes under "Hair".
Json Paths(const std::string& prefix, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(prefix + std::to_string(i));
    }
    return list;
}

// Item buttons carry an image; the lock sits at child lockChild, a swatch at the other of the first two.
Json ItemButtons(const std::string& prefix, int count, int lockChild) {
    Json buttons = Json::array();
    for (int i = 0; i < count; ++i) {
        Json lock = Object("Lock");
        Json swatch = Object("Swatch");
        // A lockChild of 0 puts the lock first and any other value puts it second. The two
        // children have different names, so a test that asks for "Lock" notices when the menu
        // switches the wrong child.
        Json kids = lockChild == 0 ? Json::array({lock, swatch}) : Json::array({swatch, lock});
        buttons.push_back(Object(prefix + std::to_string(i), Json::array({{{"type", "Image"}}}), kids));
    }
    return buttons;
}

// Only model 0 starts active, so the character wears exactly one item of each category before the
// menu touches it.
Json Models(const std::string& prefix, int count) {
    Json models = Json::array();
    for (int i = 0; i < count; ++i) {
        models.push_back(Object(prefix + std::to_string(i), Json::array(), Json::array(), i == 0));
    }
    return models;
}

} // namespace

// Registration comes before any Build(), because the JSON refers to components by type name.
// GameMode is static and is reset here and in TearDown(), so a chapter chosen in one test does not
// reach the next.
MenuTestWorld::MenuTestWorld() {
    RegisterGameCoreTypes();
    RegisterGameFloorTypes();
    RegisterGameFrontendTypes();
    MainMenu::GameMode = 0;
}

void MenuTestWorld::TearDown() {
    engine::TestWorld::TearDown();
    // What a test installed here is not part of its world and would outlast it, so it is replaced
    // by an empty value.
    AdRequests::Install({});
    MainMenu::GameMode = 0;
}

MainMenu& MenuTestWorld::BuildMenu() {
    Json slots = Json::array();
    Json shines = Json::array();
    // There are more slots than either chapter has levels, 8 against 6 and 4, so the slots past a
    // chapter's end exist too. Locks start active and shines inactive.
    for (int i = 0; i < SLOTS; ++i) {
        slots.push_back(Object("Level" + std::to_string(i), Json::array(), Json::array({Object("Lock")})));
        shines.push_back(Object("Shine" + std::to_string(i), Json::array(), Json::array(), false));
    }
    // Panels and buy buttons start inactive, and "Play" and "Next" start active. Tests rely on
    // this: a panel that is shown later was opened by the menu, and a hidden "Next" was hidden by
    // it.
    Json ui = Object(
        "UI", Json::array(),
        Json::array({
            Object("Levels", Json::array(), slots),
            Object("Shines", Json::array(), shines),
            Object("LockedLevelPanel", Json::array(), Json::array({TextObject("Price")}), false),
            Object("NotEnoughPanelLevel", Json::array(), Json::array(), false),
            Object("Coming", Json::array(), Json::array(), false),
            TextObject("Cash"),
            TextObject("Gold"),
            TextObject("Spins"),
            TextObject("TimeLeft"),
            TextObject("Coins"),
            Object("NotEnoughGold", Json::array(), Json::array(), false),
            Object("DailyReward", Json::array(), Json::array(), false),
            Object("RewardBtn", Json::array({{{"type", "Image"}, {"color", {0.9, 0.4, 0.1, 1}}},
                                             {{"type", "Animator"}, {"controllerAsset", "Attention"}}})),
            Object("Play"),
            Object("Loading",
                   Json::array({{{"type", "LoadingSync"},
                                 {"enabled", false},
                                 {"sceneName", "Gameplay"},
                                 {"notLoadedNotice", "UI/NotLoaded"}}}),
                   Json::array(), false),
            Object("NotLoaded", Json::array(), Json::array(), false),
            Object("Hair", Json::array(), ItemButtons("Hair", 4, 1)),
            Object("Cloth", Json::array(), ItemButtons("Cloth", 4, 1)),
            Object("Eyes", Json::array(), ItemButtons("Eyes", 4, 0)),
            Object("Diper", Json::array(), ItemButtons("Diper", 3, 0)),
            Object("BuyHair", Json::array(), Json::array(), false),
            Object("BuyCloth", Json::array(), Json::array(), false),
            Object("BuyEyes", Json::array(), Json::array(), false),
            Object("BuyDiper", Json::array(), Json::array(), false),
            Object("Next"),
            Object("NotEnoughPanel", Json::array(), Json::array(), false),
        }));
    Build(ui.dump());
    // The models have parents of their own under "Baby", apart from the buttons of the same names
    // under "UI". Both "Baby" and "MainBaby" start active, so that a test can see them being
    // hidden.
    Build(Object("Baby", Json::array(),
                 Json::array({Object("Hairs", Json::array(), Models("Hair", 4)),
                              Object("Cloths", Json::array(), Models("Cloth", 4)),
                              Object("EyesModels", Json::array(), Models("Eyes", 4)),
                              Object("Dipers", Json::array(), Models("Diper", 3), true)}))
              .dump());
    Build(Object("MainBaby").dump());

    // The keys are the component's field names in its own spelling, odd ones such as
    // "notEnoghGold" included, and must not be tidied here alone. Price lists run parallel to the
    // button lists: entry 2 of hairPrices, 250, belongs to Hair2. The tests use these numbers
    // directly, so a changed price changes their sums. The field coinsText writes "UI/Cash", while
    // "UI/Coins" belongs to coinsBalanceText.
    Json menu = {
        {"type", "MainMenu"},
        {"GameMode1Levels", CHAPTER1_LEVELS},
        {"GameMode2Levels", CHAPTER2_LEVELS},
        {"levelButtons", Paths("UI/Levels/Level", SLOTS)},
        {"levelPrices", {0, 100, 200, 300, 400, 500, 600, 700}},
        {"shines", Paths("UI/Shines/Shine", SLOTS)},
        {"lockedlevelPanel", "UI/LockedLevelPanel"},
        {"levelPriceText", "UI/LockedLevelPanel/Price"},
        {"notEnoughPanelLevel", "UI/NotEnoughPanelLevel"},
        {"coming", "UI/Coming"},
        {"coinsText", "UI/Cash"},
        {"goldText", "UI/Gold"},
        {"spinText", "UI/Spins"},
        {"timeLeft", "UI/TimeLeft"},
        {"coinsBalanceText", "UI/Coins"},
        {"notEnoghGold", "UI/NotEnoughGold"},
        {"dailyReward", "UI/DailyReward"},
        {"rewardBtn", "UI/RewardBtn"},
        {"playBtn", "UI/Play"},
        {"loading", "UI/Loading"},
        {"notLoadedNotice", "UI/NotLoaded"},
        {"hairButtons", Paths("UI/Hair/Hair", 4)},
        {"clothButtons", Paths("UI/Cloth/Cloth", 4)},
        {"eyesButtons", Paths("UI/Eyes/Eyes", 4)},
        {"diperButtons", Paths("UI/Diper/Diper", 3)},
        {"hairs", Paths("Baby/Hairs/Hair", 4)},
        {"cloths", Paths("Baby/Cloths/Cloth", 4)},
        {"eyes", Paths("Baby/EyesModels/Eyes", 4)},
        {"dipers", Paths("Baby/Dipers/Diper", 3)},
        {"hairPrices", {0, 100, 250, 400}},
        {"clothPrices", {0, 150, 300, 450}},
        {"eyesPrices", {0, 80, 160, 350}},
        {"dipersPrices", {0, 120, 200}},
        {"buyHairsButton", "UI/BuyHair"},
        {"buyclothButton", "UI/BuyCloth"},
        {"buyEyesButton", "UI/BuyEyes"},
        {"buyDiperButton", "UI/BuyDiper"},
        {"nextButton", "UI/Next"},
        {"lockedSprite", "wardrobe/Locked"},
        {"unlockedSprite", "wardrobe/Owned"},
        {"notEnoughPanel", "UI/NotEnoughPanel"},
        {"Baby", "Baby"},
        {"mainBaby", "MainBaby"},
    };
    // The reference leads into the scene, so a test that clears the scene must take a new one from
    // the next build.
    return *Build(Object("Menu", Json::array({menu})).dump()).GetComponent<MainMenu>();
}

MainMenu& MenuTestWorld::StartMenu() {
    MainMenu& menu = BuildMenu();
    // Exactly one frame runs, so tests with timers begin counting right after the start-up.
    StepFrames(1);
    return menu;
}

// Only the object's own flag is read, so a child of a hidden parent can still count as shown. An
// unknown path fails the test and returns false, and the remaining checks go on.
bool MenuTestWorld::Shown(const std::string& path) {
    engine::GameObject* object = GetWorld().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveSelf();
}

std::string MenuTestWorld::Label(const std::string& path) {
    engine::GameObject* object = GetWorld().FindByPath(path);
    // A missing object and an object without a Text both end in the same failure, which names the
    // path.
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
}
