#pragma once
// The persistent key-value store: string keys holding a 32-bit integer, a 32-bit float or a
// string, kept in prefs.sqlite in the data directory. Reads come from memory. A set is on disk
// (committed) when it returns, or, inside a Batch (every frame of the frame loop is one), when the
// outermost Batch ends; a killed process loses nothing committed. When the file cannot be written
// (a full disk, a read-only folder, another process holding its lock) the change is kept in memory,
// logged once and written by a later retry; the store never waits on the main thread.
// Main thread only. The store opens itself in Paths::DataDir() on first use.

#include <cstddef>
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

    // Writes: replace any value (of any type) under key; committed on return (see Batch). A write
    // the file refuses is logged and kept for a retry. A NaN or infinite float is refused.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Removes every key (committed on return, as a set).
    static void DeleteAll();
    // Kept for callers used to flushing: writes whatever a batch or a refused write left pending.
    static void Save() { Flush(); }

    // While one lives, sets go to memory and are committed together, in one transaction, when the
    // outermost Batch ends. Nestable; main thread only.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    // Tries now to commit every pending change (reopening the file if it was not writable);
    // true when nothing is left pending.
    static bool Flush();
    // Changes made in memory that are not yet in the file.
    static size_t PendingChanges();

    // Opens dir/prefs.sqlite (closing any open store). A file that SQLite finds is not a database
    // or is corrupt, that fails the integrity check or holds a table of another layout is moved
    // aside (renamed with a timestamp, logged) and a fresh store starts. Any other failure keeps
    // the file: its values are read (read-only if need be) and changes wait in memory for a retry.
    // Returns true when the file is open for writing.
    static bool Open(const std::string& dir);
    // Commits what is pending (waiting a moment for a lock) and closes the file; what still
    // cannot be written is logged. The next read or write opens Paths::DataDir() again.
    static void Close();
    static bool IsOpen();
    // True while changes reach the file (false while they wait in memory).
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

    // The file name inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";
    // Seconds between automatic retries while the file refuses writes.
    static constexpr double kRetrySeconds = 0.5;
};

}  // namespace zr
