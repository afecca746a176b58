/*
 * Loads the designers' settings asset into one kept object and passes the player's stored values
 * through typed getters and setters. Content goes from Load or UseContent through Parse, where
 * CatalogueCodec keeps unreadable entries in place without a price, and HasPrice later refuses
 * them. The accessors hold no copy of a stored value but go to the preference store, so a write is
 * seen by the next read. Record registration has to precede reading, which is why both entry
 * points call RegisterGameCoreTypes first.
 */
#include "game/core/GameSettingsData.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/GameRandom.h"
#include "game/core/Strings.h"

#include <optional>

std::unique_ptr<GameSettingsData> GameSettingsData::instance;

namespace {

// Fetched anew each time, so the accessors follow a change of the current store.
engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

bool ReadBool(const char* key) {
    return Store().GetInt(key, 0) == 1;
}

void WriteBool(const char* key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

std::string EntryName(const Car& car) {
    return car.carName;
}
std::string EntryName(const CarBase& type) {
    return type.baseName;
}
std::string EntryName(const SecurityGuard& guard) {
    return guard.guardName;
}
std::string EntryName(const Shop& pack) {
    return pack.packName;
}

// Takes the price away, which refuses the entry (GameSettingsData::HasPrice).
void Unprice(Car& car) {
    car.carPrice = 0;
}
void Unprice(CarBase& type) {
    type.basePrice = 0;
}
void Unprice(SecurityGuard& guard) {
    guard.guardSalary = 0;
}
// Clearing one of the two amounts is enough, since HasPrice wants both above 0 for a pack.
void Unprice(Shop& pack) {
    pack.PriceInGold = 0;
}

// Catalogues are read in place: buttons address entries by index, so an entry that does not read stays where
// it stands, refused, instead of shifting the ones after it.
template <class T> struct CatalogueCodec {
    // Replaces the catalogue even when it returns false; only a value that is not a list leaves it
    // as it was. With three entries of which the middle one fails, the result has three entries,
    // entry 1 has no price, and the error starts with "entry 1 refused: ".
    static bool Read(std::vector<T>& catalogue, const engine::Json& j, const engine::ReadContext& ctx,
                     std::string& error) {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        std::vector<T> result(j.size());
        std::string refused;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string entryError;
            if (!engine::JsonCodec<T>::Read(result[i], j[i], ctx, entryError)) {
                // A failed read may have set the price before it met the bad field, so the price
                // is cleared explicitly.
                Unprice(result[i]);
                refused += (refused.empty() ? "" : "; ") + ("entry " + std::to_string(i) + " refused: ") +
                           entryError;
            }
        }
        catalogue = std::move(result);
        error = refused;
        return refused.empty();
    }
};

} // namespace

void GameSettingsData::Reflect() {
    // Inside the class the member Shop hides the type of that name, hence ::Shop.
    engine::Reflection::Instance()
        .Record<GameSettingsData>("GameSettingsData")
        .Field("isTesting", &GameSettingsData::isTesting)
        .FieldWith<CatalogueCodec<::Shop>>("Shop", &GameSettingsData::Shop)
        .FieldWith<CatalogueCodec<CarBase>>("carBases", &GameSettingsData::carBases)
        .FieldWith<CatalogueCodec<Car>>("SedanCars", &GameSettingsData::SedanCars)
        .FieldWith<CatalogueCodec<Car>>("LuxuarySedanCars", &GameSettingsData::LuxuarySedanCars)
        .FieldWith<CatalogueCodec<Car>>("SuperCars", &GameSettingsData::SuperCars)
        .FieldWith<CatalogueCodec<Car>>("UsedCars", &GameSettingsData::UsedCars)
        .FieldWith<CatalogueCodec<SecurityGuard>>("securityGuards", &GameSettingsData::securityGuards);
}

void GameSettingsData::LogEntriesWithoutPrice(const std::string& file) const {
    // The overloads of HasPrice and EntryName let one lambda serve the four entry types. It
    // reports both the entries the codec unpriced and those that read well but carry no price
    // above 0.
    auto check = [&file](const auto& catalogue, std::string_view name) {
        for (size_t i = 0; i < catalogue.size(); ++i) {
            if (!HasPrice(catalogue[i])) {
                engine::Log().error("{}: {}[{}] '{}' has no valid price; the entry is refused", file, name, i,
                                    EntryName(catalogue[i]));
            }
        }
    };
    check(Shop, "Shop");
    check(carBases, "carBases");
    check(SedanCars, "SedanCars");
    check(LuxuarySedanCars, "LuxuarySedanCars");
    check(SuperCars, "SuperCars");
    check(UsedCars, "UsedCars");
    check(securityGuards, "securityGuards");
}

GameSettingsData& GameSettingsData::Instance() {
    // A failed load leaves instance null, which is what makes the next call try the file again.
    if (!instance) {
        instance = Load(std::string("settings/") + RESOURCE_NAME + ".json");
    }
    if (instance) {
        return *instance;
    }
    // Callers never check for a missing asset; empty catalogues make every look-up a logged no-op instead.
    static GameSettingsData fallback;
    // One object shared by all failed calls: a change made to it, such as isTesting, drops out of
    // view once a later load succeeds.
    return fallback;
}

std::unique_ptr<GameSettingsData> GameSettingsData::Load(const std::string& relativePath) {
    // Loading may come before the launcher's registration (a test, a tool); reading needs the records.
    RegisterGameCoreTypes();
    const std::optional<engine::Json> json = engine::Assets::LoadJson(relativePath);
    if (!json) {
        return nullptr;
    }
    return Parse(*json, relativePath);
}

void GameSettingsData::UseContent(const engine::Json& content, const std::string& relativePath) {
    RegisterGameCoreTypes();
    // The old settings are destroyed only after the new content has parsed. From then on
    // references to the old instance dangle, just like its catalogue entries.
    if (auto parsed = Parse(content, relativePath)) {
        instance = std::move(parsed);
    }
}

// Null comes back only for content that is not an object. A field error is logged and the partly
// filled settings are still returned, after the price check.
std::unique_ptr<GameSettingsData> GameSettingsData::Parse(const engine::Json& content,
                                                          const std::string& relativePath) {
    const engine::Json* json = &content;
    if (!json->is_object()) {
        engine::Log().error("{}: expected an object of GameSettingsData fields", relativePath);
        return nullptr;
    }
    // Settings hold no scene references, but reading wants a World to resolve them against.
    std::optional<engine::World> ownWorld;
    // ownWorld is filled only when no World is running; it lives until Parse returns, so it
    // outlasts the read that refers to it.
    engine::World* world = engine::World::Current();
    if (!world) {
        world = &ownWorld.emplace();
    }
    auto settings = std::make_unique<GameSettingsData>();
    std::string error;
    if (!engine::JsonCodec<GameSettingsData>::Read(*settings, *json,
                                                   engine::ReadContext(*world, relativePath), error)) {
        engine::Log().error("{}: {}", relativePath, error);
    }
    settings->LogEntriesWithoutPrice(relativePath);
    return settings;
}

Decimal GameSettingsData::ConvertToDecimal(std::string_view text) {
    return Decimal::ParseOrZero(text);
}

// Depends on Range leaving out its upper bound: twelve percentages then give indices 0 to 11, for
// values from 5 to 60.
int32_t GameSettingsData::RandomPercentage() const {
    return PERCENTAGES[static_cast<size_t>(GameRandom().Range(0, static_cast<int>(PERCENTAGES.size())))];
}

void GameSettingsData::LogRefusedEntry(std::string_view catalogueName, int index) {
    engine::Log().warn("{} entry {} has no valid price; the call is ignored", catalogueName, index);
}

void GameSettingsData::LogBadIndex(std::string_view catalogueName, int index, size_t size) {
    engine::Log().error("{} has no entry {} (it holds {}); the call is ignored", catalogueName, index, size);
}

Decimal GameSettingsData::Cash() const {
    // Writes still reach the store in testing; only the reading is replaced.
    if (isTesting) {
        return TESTING_CASH;
    }
    // Tells a new game from an empty purse: without the key the balance is 60000, while a stored
    // "0" reads as 0.
    if (!Store().HasKey(Strings::PP_CASH)) {
        return STARTING_CASH;
    }
    const Decimal stored = ConvertToDecimal(Store().GetString(Strings::PP_CASH));
    // The setter never leaves less than 0, so less is an edited or damaged store: no debt is made up.
    if (stored < Decimal{}) {
        engine::Log().warn("stored cash {} is below 0; it reads as 0", stored.ToString());
        return Decimal{};
    }
    return stored;
}

void GameSettingsData::SetCash(const Decimal& value) {
    // A call with -250 stores "-250", raises the event, then stores "0". That last write comes
    // after the subscribers have run, so it replaces cash they set meanwhile.
    Store().SetString(Strings::PP_CASH, value.ToString());
    // The stored value decides, so the event and the clamp follow what a later read will see.
    if (ConvertToDecimal(Store().GetString(Strings::PP_CASH)) <= Decimal{}) {
        DelegatesManager::OnCashBecamesZero();
        Store().SetString(Strings::PP_CASH, "0");
    }
}

int32_t GameSettingsData::Gold() const {
    const int32_t stored = Store().GetInt(Strings::PP_GOLD, STARTING_GOLD);
    if (stored < 0) {
        engine::Log().warn("stored gold {} is below 0; it reads as 0", stored);
        return 0;
    }
    return stored;
}

void GameSettingsData::SetGold(int32_t value) {
    // Stored unclamped; Gold turns a negative value into 0 on reading.
    Store().SetInt(Strings::PP_GOLD, value);
}

int32_t GameSettingsData::PlayerType() const {
    return Store().GetInt(Strings::PP_PLAYER_TYPE, ZERO);
}

void GameSettingsData::SetPlayerType(int32_t value) {
    Store().SetInt(Strings::PP_PLAYER_TYPE, value);
}

std::string GameSettingsData::ShowroomName() const {
    // The fallback is chosen at each read, so buying the showroom changes an unset name without a
    // write to its key.
    const bool purchased = Store().GetInt(Strings::PP_SHOWROOM_PURCHASED, ZERO) > 0;
    return Store().GetString(Strings::PP_SHOWROOM_NAME,
                             purchased ? Strings::EDIT_SHOWROOM_NAME : Strings::DEFAULT_SHOWROOM_NAME);
}

void GameSettingsData::SetShowroomName(const std::string& value) {
    // Only stores the name. Signs follow through DelegatesManager::ShowroomNameChanged, which is
    // not raised here.
    Store().SetString(Strings::PP_SHOWROOM_NAME, value);
}

int32_t GameSettingsData::ShowroomPurchased() const {
    return Store().GetInt(Strings::PP_SHOWROOM_PURCHASED, ZERO);
}

void GameSettingsData::SetShowroomPurchased(int32_t value) {
    // Raises no event; DelegatesManager::ShowroomPurchased is a separate call.
    Store().SetInt(Strings::PP_SHOWROOM_PURCHASED, value);
}

int32_t GameSettingsData::ShowroomSideUpgrade() const {
    return Store().GetInt(Strings::PP_SHOWROOM_SIDE_UPGRADE, ZERO);
}

void GameSettingsData::SetShowroomSideUpgrade(int32_t value) {
    Store().SetInt(Strings::PP_SHOWROOM_SIDE_UPGRADE, value);
}

int32_t GameSettingsData::ShowroomUpperFloorUpgrade() const {
    return Store().GetInt(Strings::PP_SHOWROOM_UPPER_FLOOR_UPGRADE, ZERO);
}

void GameSettingsData::SetShowroomUpperFloorUpgrade(int32_t value) {
    Store().SetInt(Strings::PP_SHOWROOM_UPPER_FLOOR_UPGRADE, value);
}

float GameSettingsData::MusicVolume() const {
    return Store().GetFloat(Strings::PP_VOLUME_MUSIC, MUSIC_VOLUME);
}

void GameSettingsData::SetMusicVolume(float value) {
    // Stored without a range check and without raising adjustVolume; both are left to the caller.
    Store().SetFloat(Strings::PP_VOLUME_MUSIC, value);
}

float GameSettingsData::SFXVolume() const {
    return Store().GetFloat(Strings::PP_VOLUME_SFX, SFX_VOLUME);
}

void GameSettingsData::SetSFXVolume(float value) {
    Store().SetFloat(Strings::PP_VOLUME_SFX, value);
}

float GameSettingsData::TouchSensitivity() const {
    return Store().GetFloat(Strings::PP_TOUCH_SENSITIVITY, TOUCH_SENSITIVITY);
}

void GameSettingsData::SetTouchSensitivity(float value) {
    Store().SetFloat(Strings::PP_TOUCH_SENSITIVITY, value);
}

int32_t GameSettingsData::QualityLevel() const {
    return Store().GetInt(Strings::PP_QUALITY_LEVEL, QUALITY_LEVEL);
}

void GameSettingsData::SetQualityLevel(int32_t value) {
    Store().SetInt(Strings::PP_QUALITY_LEVEL, value);
}

int32_t GameSettingsData::GuardHirePrice() const {
    return Store().GetInt(Strings::PP_GUARD_HIRED_PRICE, ZERO);
}

void GameSettingsData::SetGuardHirePrice(int32_t value) {
    Store().SetInt(Strings::PP_GUARD_HIRED_PRICE, value);
}

int32_t GameSettingsData::GuardPendingSalary() const {
    return Store().GetInt(Strings::PP_GUARD_PENDING_SALARY, ZERO);
}

void GameSettingsData::SetGuardPendingSalary(int32_t value) {
    Store().SetInt(Strings::PP_GUARD_PENDING_SALARY, value);
}

int32_t GameSettingsData::SecurityGuardNumber() const {
    // A missing key reads as 0, which is also the index of the first guard, so this number alone
    // does not tell whether a guard is hired; IsGuardHired does.
    return Store().GetInt(Strings::PP_SECURITY_GUARD_NUMBER, ZERO);
}

void GameSettingsData::SetSecurityGuardNumber(int32_t value) {
    Store().SetInt(Strings::PP_SECURITY_GUARD_NUMBER, value);
}

bool GameSettingsData::IsGuardHired() const {
    return ReadBool(Strings::PP_IS_GUARD_HIRED);
}

void GameSettingsData::SetIsGuardHired(bool value) {
    WriteBool(Strings::PP_IS_GUARD_HIRED, value);
}

bool GameSettingsData::IsBillsPayable() const {
    return ReadBool(Strings::PP_IS_BILLS_PAYABLE);
}

void GameSettingsData::SetIsBillsPayable(bool value) {
    WriteBool(Strings::PP_IS_BILLS_PAYABLE, value);
}

bool GameSettingsData::CanAutoSale() const {
    return ReadBool(Strings::PP_CAN_CAR_AUTO_SALE);
}

void GameSettingsData::SetCanAutoSale(bool value) {
    WriteBool(Strings::PP_CAN_CAR_AUTO_SALE, value);
}

int32_t GameSettingsData::BaseAdsIndex() const {
    return Store().GetInt(Strings::PP_BASE_ADS_INDEX, ZERO);
}

void GameSettingsData::SetBaseAdsIndex(int32_t value) {
    // The count is stored as given; adding one and starting again at 0 is up to the caller.
    Store().SetInt(Strings::PP_BASE_ADS_INDEX, value);
}

int32_t GameSettingsData::CarSaleAdsIndex() const {
    return Store().GetInt(Strings::PP_CAR_ADS_INDEX, ZERO);
}

void GameSettingsData::SetCarSaleAdsIndex(int32_t value) {
    Store().SetInt(Strings::PP_CAR_ADS_INDEX, value);
}
