#pragma once
// The addresses the game opens outside itself: the store pages and the maker's social page (build
// settings). These are the only links the game opens; nothing read from outside (remote values,
// messages, files) becomes an address.

#include <string>

namespace zr {

class StoreLinks {
public:
    static constexpr const char* kStore = "https://zipline-rescue.example/store/android";
    static constexpr const char* kStoreIOS = "https://zipline-rescue.example/store/ios";
    static constexpr const char* kStoreDeveloper = "https://zipline-rescue.example/store/android/maker";
    static constexpr const char* kStoreDeveloperIOS = "https://zipline-rescue.example/store/ios/maker";
    static constexpr const char* kFanpage = "https://zipline-rescue.example/community";

    // The game's own store page: the store address with the package identifier.
    static std::string StorePage();
    // True for the addresses above and the game's own store page, compared exactly.
    static bool IsFixed(const std::string& url);
};

}  // namespace zr
