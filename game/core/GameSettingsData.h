#pragma once

#include "engine/data/JsonFwd.h"
#include "game/core/Car.h"
#include "game/core/CarBase.h"
#include "game/core/Decimal.h"
#include "game/core/SecurityGuard.h"
#include "game/core/Shop.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The designer-made catalogues and economic constants of the game, and the typed accessors of every value
// kept in the preference store between runs. Nothing else reads or writes those keys raw.
//
// The asset is the data file of the resource named "GameSettings", read on first use and kept for the run.
class GameSettingsData {
public:
    static constexpr const char* RESOURCE_NAME = "GameSettings";

    static constexpr Decimal STARTING_CASH{60000};
    static constexpr Decimal TESTING_CASH{9999999999LL};

    static constexpr int32_t ONE = 1;
    static constexpr int32_t ZERO = 0;
    static constexpr int32_t STARTING_GOLD = 0;
    static constexpr int32_t QUALITY_LEVEL = 1;
    static constexpr float MUSIC_VOLUME = 1.0f;
    static constexpr float SFX_VOLUME = 1.0f;
    static constexpr float TOUCH_SENSITIVITY = 1.5f;
    static constexpr int32_t BILLS_PAYMENT_AMOUNT = 500;
    static constexpr int32_t GET_LOAN_AMOUNT = 5000;
    static constexpr int32_t SHOWROOM_PRICE = 50000;
    static constexpr int32_t SHOWROOM_SIDE_UPGRADE_PRICE = 50000;
    static constexpr int32_t SHOWROOM_UPPER_FLOOR_UPGRADE_PRICE = 150000;
    static constexpr int32_t ADS_COUNT = 3;

    // The source of RandomPercentage. Fixed in code, so no data file can leave it empty.
    static constexpr std::array<int32_t, 12> PERCENTAGES{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};

    static void Reflect();

    // The loaded asset. When it cannot be read (logged with the file and the reason), an asset with empty
    // catalogues serves the call and the next access tries to read the file again.
    static GameSettingsData& Instance();
    // Reads a settings file below the asset root. Null when the file is missing or not an object; a field
    // that does not fit is logged and keeps its default while the rest still loads.
    static std::unique_ptr<GameSettingsData> Load(const std::string& relativePath);
    // Reads the asset from content held in memory (the scene editor's copy) and serves it from now on;
    // content that is not an object of fields is logged and the loaded asset stays. Never while a scene runs:
    // entries handed out before would go.
    static void UseContent(const engine::Json& content, const std::string& relativePath);

    // Invariant text ('.' for the fraction, as the store is always written); text that does not parse is
    // logged and reads as 0.
    static Decimal ConvertToDecimal(std::string_view text);

    // While true, Cash reads as TESTING_CASH. Only ever changed in memory.
    bool isTesting = false;
    std::vector<::Shop> Shop;
    std::vector<CarBase> carBases;
    std::vector<Car> SedanCars;
    std::vector<Car> LuxuarySedanCars;
    std::vector<Car> SuperCars;
    std::vector<Car> UsedCars;
    std::vector<SecurityGuard> securityGuards;

    // A uniform pick from PERCENTAGES, from the engine's generator.
    int32_t RandomPercentage() const;

    // Catalogue entries by the index their buttons pass; an index outside the catalogue is logged and gives
    // null, so a miswired button does nothing.
    const ::Shop* ShopAt(int index) const { return CatalogueEntry(Shop, index, "Shop"); }
    const CarBase* CarBaseAt(int index) const { return CatalogueEntry(carBases, index, "carBases"); }
    const SecurityGuard* SecurityGuardAt(int index) const {
        return CatalogueEntry(securityGuards, index, "securityGuards");
    }
    // An entry without a valid price (missing, negative, beyond the range) is refused: it would give the
    // item away or pay the player to take it. Refused entries keep their place, since buttons address
    // entries by index; they are logged by name at load and give null here.
    template <class T>
    static const T* CatalogueEntry(const std::vector<T>& catalogue, int index,
                                   std::string_view catalogueName) {
        if (index >= 0 && static_cast<size_t>(index) < catalogue.size()) {
            const T& entry = catalogue[static_cast<size_t>(index)];
            if (HasPrice(entry)) {
                return &entry;
            }
            LogRefusedEntry(catalogueName, index);
            return nullptr;
        }
        LogBadIndex(catalogueName, index, catalogue.size());
        return nullptr;
    }
    static bool HasPrice(const Car& car) { return car.carPrice > 0; }
    static bool HasPrice(const CarBase& type) { return type.basePrice > 0; }
    static bool HasPrice(const SecurityGuard& guard) { return guard.guardSalary > 0; }
    static bool HasPrice(const ::Shop& pack) { return pack.PriceInGold > 0 && pack.CashToBuy > 0; }

    // Stored values: a getter gives the default while its key is absent, a setter writes at once.
    // Booleans are stored as 1 and 0 and read true only for exactly 1.

    // The balances. The game changes them only through Wallet::Trade, which commits them with the saved
    // scene; the setters are the raw writes it makes. Cash is never left below 0 in the store: writing 0 or
    // less raises OnCashBecamesZero while the written value is stored, then stores "0". Cash or gold read
    // from the store below 0 reads as 0.
    Decimal Cash() const;
    void SetCash(const Decimal& value);
    int32_t Gold() const;
    void SetGold(int32_t value);
    // 0 first-person view, 1 third-person view.
    int32_t PlayerType() const;
    void SetPlayerType(int32_t value);
    // Without a stored name: "For Sale" until the showroom is bought, then the prompt to rename it.
    std::string ShowroomName() const;
    void SetShowroomName(const std::string& value);
    // The showroom and its two upgrades: bought when greater than 0.
    int32_t ShowroomPurchased() const;
    void SetShowroomPurchased(int32_t value);
    int32_t ShowroomSideUpgrade() const;
    void SetShowroomSideUpgrade(int32_t value);
    int32_t ShowroomUpperFloorUpgrade() const;
    void SetShowroomUpperFloorUpgrade(int32_t value);
    float MusicVolume() const;
    void SetMusicVolume(float value);
    float SFXVolume() const;
    void SetSFXVolume(float value);
    float TouchSensitivity() const;
    void SetTouchSensitivity(float value);
    int32_t QualityLevel() const;
    void SetQualityLevel(int32_t value);
    // The salary of the guard under contract.
    int32_t GuardHirePrice() const;
    void SetGuardHirePrice(int32_t value);
    // Salary owed and not yet paid.
    int32_t GuardPendingSalary() const;
    void SetGuardPendingSalary(int32_t value);
    // Index into securityGuards.
    int32_t SecurityGuardNumber() const;
    void SetSecurityGuardNumber(int32_t value);
    bool IsGuardHired() const;
    void SetIsGuardHired(bool value);
    bool IsBillsPayable() const;
    void SetIsBillsPayable(bool value);
    bool CanAutoSale() const;
    void SetCanAutoSale(bool value);
    // Stand placements confirmed since the last interstitial ad.
    int32_t BaseAdsIndex() const;
    void SetBaseAdsIndex(int32_t value);
    // Offers accepted with the accept button since the last interstitial ad.
    int32_t CarSaleAdsIndex() const;
    void SetCarSaleAdsIndex(int32_t value);

private:
    static std::unique_ptr<GameSettingsData> Parse(const engine::Json& content,
                                                   const std::string& relativePath);
    static void LogBadIndex(std::string_view catalogueName, int index, size_t size);
    static void LogRefusedEntry(std::string_view catalogueName, int index);
    // Logs every catalogue entry that is refused, by catalogue, index and name.
    void LogEntriesWithoutPrice(const std::string& file) const;

    static std::unique_ptr<GameSettingsData> instance;
};
