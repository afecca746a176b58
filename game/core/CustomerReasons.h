#pragma once

#include <cstdint>
#include <string>

// Why a customer or a thief did what it did, in plain words with the numbers, for the notice the player
// reads.
namespace CustomerReasons {

// Percent by which `price` lies over (positive) or under (negative) `reference`, truncated; 0 without a
// reference.
int64_t PercentOver(int64_t price, int64_t reference);

// An offer at a stand: how it compares with the asking price, and what accepting it gains or loses against
// what the bike cost (and the workshop's work taken from the takings).
std::string Offer(const std::string& bike, int64_t asking, int64_t offer, int64_t cost, int64_t upkeep);
// A customer who looked and left without an offer.
std::string WalkedAway(const std::string& bike, int64_t asking, int64_t value, bool unservicedUsedBike);
std::string Theft(const std::string& bike, int64_t value);

} // namespace CustomerReasons
