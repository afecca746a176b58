/*
 * Holds shared text constants as compile-time pointers, with no state or behaviour. The PP_ values
 * name stored preferences, the TAG_ values name scene tags, and the rest is text for the player.
 * Some keys are kept beside their owners instead, such as Wallet::COINS_KEY and Ledger::PREF_KEY.
 */
#pragma once

// The game's constant texts: preference keys, scene tags and a few interface messages. Keys live here only,
// so every reader and writer of a stored value agrees on its spelling.
struct Strings {
    // Only the static members are of use, so no object can be made.
    Strings() = delete;

    static constexpr const char* EMPTY_STRING = "";
    static constexpr const char* STR_PRICING_START_WARNING = "Sale Price Cannot be 0";
    static constexpr const char* STR_PRICING_RANGE_WARNING = "Price Must be Between Range";
    // Followed by what was left out, or by the field's limit.
    static constexpr const char* STR_PRICING_DIGITS_WARNING = "Price takes digits only, left out:";
    // Like the digits warning, this ends in a colon without a space, so the code that appends the
    // limit must supply the gap.
    static constexpr const char* STR_PRICING_LENGTH_WARNING = "Price takes at most this many digits:";
    static constexpr const char* STR_NAME_BLANK_WARNING = "Type a name: spaces alone are no name";
    static constexpr const char* STR_NAME_LENGTH_WARNING = "Name takes at most this many characters:";

    // The text, not the constant's name, is what identifies a stored value: changing it would
    // leave values saved under the old spelling unread.
    static constexpr const char* PP_CASH = "Cash";
    static constexpr const char* PP_GOLD = "Gold";
    static constexpr const char* PP_PLAYER_TYPE = "PlayerType";
    static constexpr const char* PP_SHOWROOM_NAME = "ShowroomName";
    static constexpr const char* PP_SHOWROOM_PURCHASED = "ShowroomPurchased";
    static constexpr const char* PP_SHOWROOM_SIDE_UPGRADE = "ShowroomSideUpgrade";
    static constexpr const char* PP_SHOWROOM_UPPER_FLOOR_UPGRADE = "ShowroomUpperFloorUpgrade";
    static constexpr const char* PP_IS_GUARD_HIRED = "IsGuardHired";
    static constexpr const char* PP_IS_BILLS_PAYABLE = "IsBillsPayable";
    static constexpr const char* PP_GUARD_HIRED_PRICE = "GuardHiredPrice";
    static constexpr const char* PP_SECURITY_GUARD_NUMBER = "SecurityGuardNumber";
    static constexpr const char* PP_CAN_CAR_AUTO_SALE = "CanCarAutoSale";
    // The words are in another order here than in the constant's name, so search stored data for
    // "MusicVolume".
    static constexpr const char* PP_VOLUME_MUSIC = "MusicVolume";
    static constexpr const char* PP_VOLUME_SFX = "SFXVolume";
    static constexpr const char* PP_TOUCH_SENSITIVITY = "TouchSensitivity";
    static constexpr const char* PP_QUALITY_LEVEL = "QualityLevel";
    static constexpr const char* PP_GUARD_PENDING_SALARY = "GuardPendingSalary";
    static constexpr const char* PP_BASE_ADS_INDEX = "BaseAdsIndex";
    static constexpr const char* PP_CAR_ADS_INDEX = "CarSaleAdsIndex";

    static constexpr const char* DEFAULT_SHOWROOM_NAME = "For Sale";
    static constexpr const char* EDIT_SHOWROOM_NAME = "Edit Showroom Name From Computer";

    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_GUARD = "Guard";
    static constexpr const char* TAG_AI = "AI";
};
