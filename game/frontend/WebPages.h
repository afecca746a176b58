#pragma once

#include <string>

// The web addresses the front end opens: the store's page of this game, the maker's other games and the two
// privacy-policy pages. Read from settings/WebPages.json on first use; an address that is missing or not
// text is logged and stays empty, and the engine's opener refuses an empty address.
struct WebPages {
    static constexpr const char* FILE = "settings/WebPages.json";

    std::string applicationId;
    // The store's details page; the game's page is this with the query key id set to applicationId.
    std::string storeDetailsPage;
    std::string moreGamesPage;
    std::string privacyPolicyPage;
    // The second policy page, for the title whose start screen asks for it.
    std::string privacyPolicyPageNorvel;

    std::string StorePageOfThisGame() const;

    static const WebPages& Instance();
    static WebPages Load(const std::string& relativePath);
};
