#pragma once
// Password hashing and session tokens, from libsodium: passwords go through its memory-hard
// hash (Argon2id) at the library's interactive cost; tokens are 32 random bytes, and only a
// digest of a token is ever stored.

#include <string>

namespace zr::cloud {

class Passwords {
public:
    // Starts the library once; false when it cannot (the service then refuses to start).
    static bool Init();
    // The hash in the library's text form (salt and cost included). Throws on failure.
    static std::string Hash(const std::string& password);
    static bool Verify(const std::string& password, const std::string& hash);
    // A fresh token: 64 hexadecimal characters.
    static std::string NewToken();
    // The token's digest (hexadecimal), the form sessions are stored under.
    static std::string Digest(const std::string& token);
};

}  // namespace zr::cloud
