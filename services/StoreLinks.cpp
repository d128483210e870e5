/*
 * Builds the game's store address from the running package identifier, and matches whole URLs
 * against it and the fixed constants.
 */
#include "services/StoreLinks.h"

#include "engine/platform/Application.h"

namespace zr {

std::string StoreLinks::StorePage() {
    return std::string(kStore) + "?id=" + Application::identifier();
}

bool StoreLinks::IsFixed(const std::string& url) {
    for (const char* fixed : {kStore, kStoreIOS, kStoreDeveloper, kStoreDeveloperIOS, kFanpage})
        if (url == fixed) return true;
    return url == StorePage();
}

}  // namespace zr
