/*
 * Gives passwords a slow salted hash that carries its own cost settings, and session tokens a fast
 * unkeyed digest that is the same for equal tokens, so it can serve as a lookup key. Init must
 * succeed before the rest is used.
 */
#include "server/Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace zr::cloud {

namespace {

std::string Hex(const unsigned char* bytes, size_t n) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, and the resize
    // leaves 64.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.resize(n * 2);
    return out;
}

}  // namespace

bool Passwords::Init() {
    // sodium_init returns 1 when already started, so a repeated call also succeeds.
    return sodium_init() >= 0;
}

std::string Passwords::Hash(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool Passwords::Verify(const std::string& password, const std::string& hash) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Passwords::NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Passwords::Digest(const std::string& token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(out, sizeof out);
}

}  // namespace zr::cloud
