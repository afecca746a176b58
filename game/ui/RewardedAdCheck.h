#pragma once

#include <functional>
#include <optional>
#include <utility>

// Whether a rewarded ad could be shown now, for the interface objects that offer one. The ad component sits
// above the interface, so it hands its own test in here while it exists and takes it back when it goes;
// while none is installed there is no ad manager, and callers keep what they knew before.
class RewardedAdCheck {
public:
    using Query = std::function<bool()>;

    RewardedAdCheck() = delete;

    // An empty query removes the ad manager again.
    static void Install(Query query) { query_ = std::move(query); }
    // Empty without an ad manager; else whether any rewarded or rewarded interstitial ad can be shown now.
    static std::optional<bool> AnyReady() {
        if (!query_) {
            return std::nullopt;
        }
        return query_();
    }

private:
    static inline Query query_;
};
