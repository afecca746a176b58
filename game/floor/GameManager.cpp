/*
 * Holds the dealership's shared state: stands, bikes, thieves, guards, the ride and the player's
 * rigs, reached through the static Instance that OnCreate sets. The first frame mends the restored
 * lists, applies the saved view and guard, then parks the ride. In play, stand queries return the
 * first match in list order, and other methods add or remove records. The scene is saved on quit,
 * on losing focus and, on phones, by key.
 */
#include "game/floor/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/save/SaveGame.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/DealershipReconciler.h"
#include "game/floor/ObjectPlacer.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/visitors/AIController.h"
#include "services/bike/BikeController.h"
#include "services/rigs/FirstPersonController.h"
#include "services/rigs/ThirdPersonUserControl.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// The third-person rig stands on its origin, the first-person rig's origin is this far above its feet.
constexpr float RIG_HEIGHT_DIFFERENCE = 0.5f;
constexpr int32_t PLAYER_TYPE_FPS = 0;
constexpr int32_t PLAYER_TYPE_TPS = 1;
// Where the phone's Home and Menu keys exist; elsewhere they are not watched.
constexpr std::array<std::string_view, 2> MOBILE_PLATFORMS{"android", "iphone"};

// A stand for sale is free until an offer is made on it or a customer is sent to it, which
// CarBuyingPosition marks with isAssigned.
bool IsFreeForCustomer(const BaseHandler& stand) {
    return stand.isHadCarForSale && !stand.isPriceOffered && !stand.isAssigned;
}

// Looks only at whether a bike is for sale, so a stand that is reserved or has an offer on it
// still counts.
bool IsOpenToTheft(const BaseHandler& stand) {
    return stand.isHadCarForSale;
}

template <class T> void RemoveFirst(std::vector<T>& list, const T& item) {
    // Only the first equal entry goes: of two equal bike records one stays, so giving up one of
    // two identical bikes keeps the other. An item that is not in the list changes nothing.
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        list.erase(it);
    }
}

void MoveRideTo(const engine::Ref<engine::GameObject>& ride, const engine::Ref<engine::GameObject>& spot,
                const char* spotName) {
    if (!ride || !spot) {
        engine::Log().error("GameManager: no ride or no {} to move it to", spotName);
        return;
    }
    ride->GetTransform().SetPositionAndRotation(spot->GetTransform().Position(),
                                                spot->GetTransform().Rotation());
}

// The pool is a static that everyone reaches through the class, yet the save keeps it as the registry's first
// field. This field reads and writes the static itself, so there is no second copy to keep in step.
engine::FieldInfo StaticPoolField() {
    using Codec = engine::JsonCodec<engine::Ref<ObjectPool>>;
    engine::FieldInfo field;
    field.name = "objectPool";
    field.typeName = Codec::TypeName();
    field.flags = engine::FIELD_SAVED;
    // The object pointer is ignored here and in the reader, because the value lives in the class
    // and not in the registry being saved.
    field.write = [](const void*, const engine::WriteContext& ctx) {
        return Codec::Write(GameManager::objectPool, ctx);
    };
    field.read = [](void*, const engine::Json& value, const engine::ReadContext& ctx, std::string& error) {
        return Codec::Read(GameManager::objectPool, value, ctx, error);
    };
    return field;
}

// Ahead of the instance fields, where the static stands in the class.
void PutFirst(engine::TypeInfo& type, engine::FieldInfo field) {
    auto& fields = type.fields;
    // An earlier field of the same name is dropped first, so reflecting twice still leaves a
    // single objectPool entry.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [&](const engine::FieldInfo& f) { return f.name == field.name; }),
                 fields.end());
    fields.insert(fields.begin(), std::move(field));
}

} // namespace

void GameManager::Reflect() {
    engine::Reflection& reflection = engine::Reflection::Instance();
    auto builder = reflection.Register<GameManager>("GameManager");
    PutFirst(reflection.AddType(typeid(GameManager), "GameManager"), StaticPoolField());
    // For values that arise in play and are also kept in the save, such as the bike lists and the
    // current ride.
    constexpr uint32_t RUNTIME_SAVED = engine::FIELD_RUNTIME | engine::FIELD_SAVED;
    builder.Field("clickSource", &GameManager::clickSource)
        .Field("basesParant", &GameManager::basesParant)
        .Field("baseCarsParent", &GameManager::baseCarsParent)
        .Field("workshopCarsParent", &GameManager::workshopCarsParent)
        .Field("guardsParent", &GameManager::guardsParent)
        .Field("parkingPosition", &GameManager::parkingPosition)
        .Field("workshopPosition", &GameManager::workshopPosition)
        .Field("thiefPosition", &GameManager::thiefPosition)
        .Field("FPS_Player", &GameManager::FPS_Player)
        .Field("TPS_Player", &GameManager::TPS_Player)
        .Field("TPS_Camera", &GameManager::TPS_Camera)
        .Field("ParkingCutscene", &GameManager::ParkingCutscene)
        .Field("currentGuard", &GameManager::currentGuard, engine::FIELD_RUNTIME)
        .Field("currentPlayer", &GameManager::currentPlayer, engine::FIELD_RUNTIME)
        .Field("currentPlayerCar", &GameManager::currentPlayerCar, RUNTIME_SAVED)
        .Field("thiefs", &GameManager::thiefs, engine::FIELD_RUNTIME)
        // Stands placed in the editor are listed by the scene; placed ones register themselves.
        .Field("handlers", &GameManager::handlers, engine::FIELD_DESIGNER | engine::FIELD_SAVED)
        .Field("playerCars", &GameManager::playerCars, RUNTIME_SAVED)
        .Field("playerUsedCars", &GameManager::playerUsedCars, RUNTIME_SAVED)
        .Field("purchasedCars", &GameManager::purchasedCars, RUNTIME_SAVED)
        .Field("guards", &GameManager::guards)
        .Field("isTPS", &GameManager::isTPS, engine::FIELD_RUNTIME)
        .Field("tempPos", &GameManager::tempPos, engine::FIELD_RUNTIME)
        .Field("Bike_Controller", &GameManager::Bike_Controller, RUNTIME_SAVED)
        .Field("carExitPosition", &GameManager::carExitPosition)
        .Field("PlayerInputs", &GameManager::PlayerInputs, engine::FIELD_RUNTIME)
        .Operation("HireGuard", &GameManager::HireGuard)
        .Operation("FireGuard", &GameManager::FireGuard)
        .Operation("SwitchPlayer", &GameManager::SwitchPlayer)
        .Operation("SetPlayerInputs", &GameManager::SetPlayerInputs)
        .Operation("SetPlayerPosition", &GameManager::SetPlayerPosition)
        .Operation("SetCarInWorkshop", &GameManager::SetCarInWorkshop)
        .Operation("SetCarInParking", &GameManager::SetCarInParking)
        .Operation("SetComputerNumber", &GameManager::SetComputerNumber);
}

void GameManager::OnCreate() {
    Instance = this;
    objectPool = GetGameObject().GetComponent<ObjectPool>();
    if (!objectPool) {
        engine::Log().error("GameManager on '{}': no ObjectPool on the same object; nothing can be pooled",
                            GetGameObject().Path());
    }
    GameSettingsData::Instance().isTesting = false;
    // Every visit of the dealership starts closed (the interface's open button and the visitors do), so a
    // showroom left open when the player went to the menu must not read as open on the way back.
    IsShowroomOpen = false;
    // Ahead of every other open listener, so the signs' open and close actions see the new flag.
    openFlagListener_ =
        DelegatesManager::isShowroomOpen.SubscribeFirst([](bool isOpen) { IsShowroomOpen = isOpen; });
}

void GameManager::OnDestroyed() {
    // Done ahead of the early return, since each registry has its own listener whether or not it
    // is still the Instance. The exchange leaves NO_LISTENER behind, so the same listener is not
    // removed twice.
    DelegatesManager::isShowroomOpen.Unsubscribe(std::exchange(openFlagListener_, engine::NO_LISTENER));
    // Another registry may have taken over Instance by now; clearing it then would leave that one
    // unreachable.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
}

void GameManager::OnFirstFrame() {
    // Reconcile returns how many things it mended, so a save that already agrees with itself is
    // not written again.
    if (DealershipReconciler::Reconcile(*this) > 0) {
        SaveScene("a restored save put right");
    }
    const GameSettingsData& settings = GameSettingsData::Instance();
    isTPS = settings.PlayerType() == PLAYER_TYPE_TPS;
    // Called even when the right rig is already active, because it also sets currentPlayer,
    // objectPlacer and PlayerInputs.
    SwitchPlayer(isTPS);
    if (settings.IsGuardHired()) {
        HireGuard(settings.SecurityGuardNumber());
    }
    ParkRestoredRide();
}

void GameManager::ParkRestoredRide() {
    engine::GameObject* ride = currentPlayerCar.Get();
    if (!ride) {
        return;
    }
    if (engine::GameObject* parking = parkingPosition.Get()) {
        const engine::Transform& spot = parking->GetTransform();
        // Only the position is compared, so a ride already on the spot keeps its own rotation.
        if (ride->GetTransform().Position() != spot.Position()) {
            ride->GetTransform().SetPositionAndRotation(spot.Position(), spot.Rotation());
        }
    } else {
        engine::Log().error("GameManager: parkingPosition is not set; the ride stays where it was saved");
    }
    // The ride ignores input until the player gets on.
    Bike_Controller = ride->GetComponent<BikeController>();
    if (BikeController* bike = Bike_Controller.Get(); bike && bike->canControl) {
        bike->SetCanControl(false);
    }
}

void GameManager::OnFrame() {
    const std::string& platform = GetWorld().GetApplication().Platform();
    // Other platforms leave here each frame; they still save through OnFocusChanged and OnQuit,
    // which do not look at the platform.
    if (std::find(MOBILE_PLATFORMS.begin(), MOBILE_PLATFORMS.end(), platform) == MOBILE_PLATFORMS.end()) {
        return;
    }
    const engine::Input& input = GetWorld().System<engine::Input>();
    if (input.GetKeyDown(engine::KeyCode::Home) || input.GetKeyDown(engine::KeyCode::Menu)) {
        SaveScene("the Home or Menu key");
    }
}

void GameManager::OnFocusChanged(bool focused) {
    // On a phone, losing focus may be the last the game hears before the system ends it, so this
    // save cannot be left to OnQuit.
    if (!focused) {
        SaveScene("focus lost");
    }
}

void GameManager::OnQuit() {
    SaveScene("quit");
}

// The moment only names in the log what asked for the save; it does not change what is written.
void GameManager::SaveScene(const char* moment) {
    auto* save = GetWorld().FindSystem<engine::SaveGame>();
    if (!save) {
        engine::Log().warn("GameManager: no save-game system, so {} saves nothing", moment);
        return;
    }
    // Dropped before the write, so that this save goes out without them.
    save->DropStaleEntries();
    save->Save();
}

// The way in for callers with no registry at hand.
void GameManager::SaveDealership(const char* moment) {
    if (!Instance) {
        engine::Log().warn("GameManager: no registry in the scene, so {} saves nothing", moment);
        return;
    }
    Instance->SaveScene(moment);
}

void GameManager::AddBaseToList(BaseHandler* stand) {
    if (!stand) {
        engine::Log().warn("GameManager: no stand to add to the list");
        return;
    }
    const engine::Ref<BaseHandler> ref(stand);
    // A stand may already be listed by the scene or the save when it adds itself. Listed twice, it
    // would also be reconciled twice: the first pass uses up the record of its bike, and the
    // second finds none left and adds a duplicate to purchasedCars.
    if (std::find(handlers.begin(), handlers.end(), ref) == handlers.end()) {
        handlers.push_back(ref);
    }
}

void GameManager::AddThiefsToList(AIController* visitor) {
    if (!visitor) {
        engine::Log().warn("GameManager: no visitor to add to the thieves");
        return;
    }
    // There is no check for duplicates as there is for stands: a visitor added twice counts as two
    // in ThiefCount and takes two removals.
    thiefs.emplace_back(visitor);
}

void GameManager::RemoveThiefsFromList(AIController* visitor) {
    RemoveFirst(thiefs, engine::Ref<AIController>(visitor));
}

int GameManager::ThiefCount() const {
    return static_cast<int>(thiefs.size());
}

void GameManager::AddPlayerCarToList(const Car& car) {
    playerCars.push_back(car);
}

void GameManager::RemovePlayerCarToList(const Car& car) {
    RemoveFirst(playerCars, car);
}

void GameManager::AddPlayerUsedCarToList(const Car& car) {
    playerUsedCars.push_back(car);
    if (GUIManage* ui = GUIManage::Instance) {
        // The screen gets the index of the record just added: with three bikes in the list after
        // the push, that is 2. Without an interface the record is kept all the same.
        ui->AddUsedCarInScreen(static_cast<int>(playerUsedCars.size()) - 1);
    }
}

void GameManager::RemovePlayerUsedCarToList(const Car& car) {
    RemoveFirst(playerUsedCars, car);
}

void GameManager::AddPurchasedCarToList(const Car& car) {
    purchasedCars.push_back(car);
}

void GameManager::RemovePurchasedCarToList(const Car& car) {
    RemoveFirst(purchasedCars, car);
}

// Goes through the stands in list order, so the earliest entry wins when several match, and the
// answer stays the same until a stand's state or the list changes. References that no longer
// resolve are passed over. The condition is a plain function pointer, so it can judge a stand only
// by the stand itself and by global state.
BaseHandler* GameManager::FirstStand(bool (*matches)(const BaseHandler&)) const {
    for (const engine::Ref<BaseHandler>& ref : handlers) {
        if (BaseHandler* stand = ref.Get(); stand && matches(*stand)) {
            return stand;
        }
    }
    return nullptr;
}

bool GameManager::CheckForCarAvailableForSale() const {
    // A closed showroom answers no before any stand is looked at. The getters below do not test
    // the flag, so a caller that must respect it has to ask here first.
    return IsShowroomOpen && FirstStand(IsFreeForCustomer) != nullptr;
}

bool GameManager::CheckForCarAvailableForTheft() const {
    return IsShowroomOpen && FirstStand(IsOpenToTheft) != nullptr;
}

engine::Vec3 GameManager::GetCarBuyingPosition() const {
    const BaseHandler* stand = FirstStand(IsFreeForCustomer);
    const engine::GameObject* stop = stand ? stand->stoppingPosition.Get() : nullptr;
    // The zero vector is the answer both when no stand is free and when the free one has no
    // stopping place. Nothing is reserved here; CarBuyingPosition does that.
    return stop ? stop->GetTransform().Position() : engine::Vec3(0.0f);
}

BaseHandler* GameManager::GetCarBase() const {
    return FirstStand(IsFreeForCustomer);
}

BaseHandler* GameManager::GetCarBaseTheft() const {
    return FirstStand(IsOpenToTheft);
}

engine::GameObject* GameManager::CarTheftPosition() const {
    const BaseHandler* stand = FirstStand(IsOpenToTheft);
    // Makes no reservation, so several thieves asking in turn may be sent to the same stand.
    return stand ? stand->stoppingPosition.Get() : nullptr;
}

engine::GameObject* GameManager::CarBuyingPosition(AIController* visitor) {
    BaseHandler* stand = FirstStand(IsFreeForCustomer);
    if (!stand) {
        return nullptr;
    }
    // A reservation nobody can walk to, or made for nobody, would keep the stand from every customer.
    engine::GameObject* stop = stand->stoppingPosition.Get();
    if (!visitor || !stop) {
        engine::Log().error("GameManager: stand '{}' not reserved: {}", stand->GetGameObject().Path(),
                            visitor ? "it has no stoppingPosition" : "no visitor asked");
        return nullptr;
    }
    // From here on IsFreeForCustomer rejects this stand: with stands A and B both free, the first
    // visitor is sent to A and the next one to B.
    stand->isAssigned = true;
    stand->SetCustomer(visitor);
    return stop;
}

void GameManager::HireGuard(int index) {
    // Checked before the hired guard is let go, so a bad index loses nobody.
    if (index < 0 || static_cast<size_t>(index) >= guards.size() || !guards[static_cast<size_t>(index)]) {
        engine::Log().error("GameManager: there is no guard object {} among {}; nobody hired", index,
                            guards.size());
        return;
    }
    // Must come before the new guard is set up: it switches off whichever guard currentGuard still
    // names and clears the hired flag, which the end of this method sets again. Hiring the same
    // guard twice therefore switches it off and on.
    FireGuard();
    currentGuard = guards[static_cast<size_t>(index)];
    // Each guard of the list works as well as it is paid: its post takes on its abilities.
    const SecurityGuard* record = GameSettingsData::Instance().SecurityGuardAt(index);
    // A guard without an AIController, or an index without a record, is still hired, with the
    // abilities it already has.
    if (auto* guard = currentGuard->GetComponent<AIController>(); guard && record) {
        guard->SetGuardAbilities(record->Abilities());
    }
    // Activated last, so the guard starts work with its new abilities.
    currentGuard->SetActive(true);
    GameSettingsData::Instance().SetIsGuardHired(true);
}

void GameManager::FireGuard() {
    // The object is only switched off, so the same guard can be hired again. The flag below is
    // cleared even if no guard was out.
    if (engine::GameObject* guard = currentGuard.Get()) {
        guard->SetActive(false);
    }
    GameSettingsData::Instance().SetIsGuardHired(false);
}

void GameManager::StopPlacingOnEveryRig() {
    // Both rigs are asked, not just the current one, so it does not matter which of them was
    // placing. A rig that is unset or has no placer is passed over.
    for (const engine::Ref<engine::GameObject>& rig : {FPS_Player, TPS_Player}) {
        if (ObjectPlacer* placer = rig ? rig->GetComponentInChildren<ObjectPlacer>(true) : nullptr) {
            placer->stopPlacing();
        }
    }
}

void GameManager::SwitchPlayer(bool toTPS) {
    engine::GameObject* fps = FPS_Player.Get();
    engine::GameObject* tps = TPS_Player.Get();
    // Both are needed even for a switch one way, because the place and facing of one are copied to
    // the other. On this return nothing has changed yet, not even the placing.
    if (!fps || !tps) {
        engine::Log().warn("GameManager: FPS_Player and TPS_Player must both be set to switch the view");
        return;
    }
    StopPlacingOnEveryRig();
    const auto showCamera = [this](bool shown) {
        if (engine::GameObject* camera = TPS_Camera.Get()) {
            camera->SetActive(shown);
        }
    };
    // While riding the walking rig is hidden (the rider is the player): the view changes all the same, and
    // the chosen rig comes back on getting off.
    const BikeController* bike = GetCarController();
    // Having a controller is not enough to be riding: EnterVehicle sets it as soon as the player
    // steps up to the bike. Control being on is what tells the two apart.
    const bool riding = bike && bike->canControl;
    // On foot, the rig in use is the active one. While riding both are hidden, so currentPlayer
    // has to tell which view was chosen last.
    const auto walking = [&](const engine::GameObject* rig) {
        return riding ? currentPlayer.Get() == rig : rig->ActiveSelf();
    };
    // Asking for the view already in use skips both branches and only renews the references at the
    // end.
    if (toTPS && walking(fps)) {
        GameSettingsData::Instance().SetPlayerType(PLAYER_TYPE_TPS);
        tempPos = fps->GetTransform().Position();
        // Keeps the feet level: a first-person origin at height 1.5 becomes a third-person origin
        // at 1.0, and the way back adds the same 0.5.
        tempPos.y -= RIG_HEIGHT_DIFFERENCE;
        tps->GetTransform().SetPositionAndRotation(tempPos, fps->GetTransform().Rotation());
        fps->SetActive(false);
        tps->SetActive(!riding);
        showCamera(true);
    } else if (!toTPS && walking(tps)) {
        GameSettingsData::Instance().SetPlayerType(PLAYER_TYPE_FPS);
        tempPos = tps->GetTransform().Position();
        tempPos.y += RIG_HEIGHT_DIFFERENCE;
        fps->GetTransform().SetPositionAndRotation(tempPos, tps->GetTransform().Rotation());
        tps->SetActive(false);
        showCamera(false);
        fps->SetActive(!riding);
    }
    engine::GameObject* rig = toTPS ? tps : fps;
    // Set only after the branches, since while riding they compare currentPlayer with the rig
    // being left.
    currentPlayer = rig;
    objectPlacer = rig->GetComponentInChildren<ObjectPlacer>(true);
    if (toTPS) {
        // Each rig reads input through its own component type. PlayerInputs can hold either one,
        // so SetPlayerInputs works without knowing the view.
        PlayerInputs = rig->GetComponent<ThirdPersonUserControl>();
    } else {
        PlayerInputs = rig->GetComponent<FirstPersonController>();
    }
}

void GameManager::SetPlayerInputs(bool active) {
    if (engine::Component* inputs = PlayerInputs.Get()) {
        inputs->SetEnabled(active);
    }
}

void GameManager::SetPlayerPosition() {
    engine::GameObject* player = currentPlayer.Get();
    engine::GameObject* exit = carExitPosition.Get();
    if (!player || !exit) {
        engine::Log().error("GameManager: SetPlayerPosition needs currentPlayer and carExitPosition");
        return;
    }
    engine::Transform& moved = player->GetTransform();
    const engine::Transform& spot = exit->GetTransform();
    // The height stays the player's own, because the two rigs have their origins at different
    // heights above the feet. An exit at (4, 0, 7) and a player at height 1.5 give (4, 1.5, 7).
    const engine::Vec3 position{spot.Position().x, moved.Position().y, spot.Position().z};
    moved.SetPositionAndRotation(position, spot.Rotation());
}

void GameManager::SetCarInWorkshop() {
    MoveRideTo(currentPlayerCar, workshopPosition, "workshopPosition");
}

void GameManager::SetCarInParking() {
    MoveRideTo(currentPlayerCar, parkingPosition, "parkingPosition");
}

void GameManager::SetRCC_Controller(BikeController* controller) {
    // Only remembers the controller and does not touch its control; SwitchPlayer later asks it
    // whether the player is riding.
    Bike_Controller = controller;
}

BikeController* GameManager::GetCarController() const {
    return Bike_Controller.Get();
}

void GameManager::Click() {
    // Stays silent when there is no registry or no click source, so callers need not check for
    // either.
    if (Instance) {
        if (engine::AudioSource* source = Instance->clickSource.Get()) {
            source->Play();
        }
    }
}
