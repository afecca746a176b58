/*
 * Loads the front end's web addresses from a JSON file and builds the store link of this game from
 * two of them. Instance() calls Load() once and keeps the result, Load() hands each key to
 * ReadAddress(), and a key that can't be used leaves its own field empty without stopping the
 * others.
 */
#include "game/frontend/WebPages.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

#include <optional>

namespace {

void ReadAddress(const engine::Json& json, const std::string& file, const char* key, std::string& out) {
    if (!json.contains(key) || !json[key].is_string()) {
        engine::Log().error("{}: {}: expected a web address as text", file, key);
        return;
    }
    out = json[key].get<std::string>();
}

} // namespace

std::string WebPages::StorePageOfThisGame() const {
    // An address that already has a query gets a further parameter: "page" becomes "page?id=X",
    // while "page?a=1" becomes "page?a=1&id=X".
    const char separator = storeDetailsPage.find('?') == std::string::npos ? '?' : '&';
    return storeDetailsPage + separator + "id=" + applicationId;
}

const WebPages& WebPages::Instance() {
    // Loaded on the first call and kept for the run, so a failed load also stays, with its
    // addresses empty.
    static const WebPages pages = Load(FILE);
    return pages;
}

WebPages WebPages::Load(const std::string& relativePath) {
    WebPages pages;
    const std::optional<engine::Json> json = engine::Assets::LoadJson(relativePath);
    if (!json) {
        return pages;
    }
    if (!json->is_object()) {
        engine::Log().error("{}: expected an object of web addresses", relativePath);
        return pages;
    }
    ReadAddress(*json, relativePath, "applicationId", pages.applicationId);
    ReadAddress(*json, relativePath, "storeDetailsPage", pages.storeDetailsPage);
    ReadAddress(*json, relativePath, "moreGamesPage", pages.moreGamesPage);
    ReadAddress(*json, relativePath, "privacyPolicyPage", pages.privacyPolicyPage);
    ReadAddress(*json, relativePath, "privacyPolicyPageNorvel", pages.privacyPolicyPageNorvel);
    return pages;
}
