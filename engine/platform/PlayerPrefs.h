#pragma once
// The persistent key-value store: string keys holding a 32-bit integer, a 32-bit float or a
// string, kept in prefs.sqlite in the data directory. Reads come from memory; a set is on disk
// (committed and synced) when it returns, so a killed process loses nothing already set.
// Main thread only. The store opens itself in Paths::DataDir() on first use.

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

enum class PrefType { Int = 0, Float = 1, String = 2 };

class PlayerPrefs {
public:
    // Reads: the stored value, or fallback when the key is absent or holds another type.
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");

    // Writes: replace any value (of any type) under key; durable on return. A failed disk write
    // is logged and the value stays in memory for this run. A NaN or infinite float is refused.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Removes every key (durable on return).
    static void DeleteAll();
    // Kept for callers used to flushing: every set is already on disk, so this does nothing.
    static void Save() {}

    // Opens dir/prefs.sqlite (closing any open store). A file that cannot be opened or fails its
    // integrity check is moved aside (renamed with a timestamp, logged) and a fresh store starts.
    // Returns false when no file could be used at all; the store then lives in memory only.
    static bool Open(const std::string& dir);
    // Closes the file; the next read or write opens Paths::DataDir() again.
    static void Close();
    static bool IsOpen();
    // True while values reach a file (false for the memory-only fallback).
    static bool IsPersistent();
    // The open store's file path (empty when none).
    static std::string FilePath();
    // Runs the database's full integrity check on the open file; true when it passes.
    static bool CheckIntegrity();

    struct Entry {
        std::string key;
        PrefType type;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    // Every stored key, sorted by key (byte order).
    static std::vector<Entry> Entries();
    static const char* TypeName(PrefType type);

    // Writes made while a Transaction lives reach the file together, in one commit, when the
    // outermost one ends (durable then, not at each set). Scopes nest.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // The file name inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace zr
