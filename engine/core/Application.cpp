/*
 * Keeps the quality level within its list and lets only web addresses through to the host's
 * opener.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace engine {

void Application::SetQualityLevel(int level) {
    qualityLevel_ = std::clamp(level, 0, static_cast<int>(qualityNames_.size()) - 1);
}

bool Application::IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool schemeOk = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // Control characters and spaces have no place in an address we hand to another program.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return schemeOk && clean && url.size() > lower.find("//") + 2;
}

void Application::OpenURL(const std::string& url) const {
    if (!IsWebAddress(url)) {
        Log().warn("open address refused (only http and https are opened): '{}'", url);
        return;
    }
    Log().info("open address: {}", url);
    // Without an opener the request is only logged.
    if (urlOpener_) {
        urlOpener_(url);
    }
}

} // namespace engine
