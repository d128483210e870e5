#pragma once
// Where things live on disk: the per-user data directory (player data, logs) and the
// read-only assets folder shipped with the game (prefabs, levels, art, language files).

#include <string>

namespace zr {

class Paths {
public:
    // The data directory; created on first use. Defaults to DefaultDataDir(), or the one set
    // by SetDataDir (the --data-dir option).
    static const std::string& DataDir();
    // The per-user folder SDL reports for the game, "ZiplineRescue" (on Linux
    // ~/.local/share/ZiplineRescue). Player data found in the nested folder earlier versions
    // used (ZiplineRescue/ZiplineRescue) moves up into it on first use.
    static std::string DefaultDataDir();
    // Moves player data from dir/ZiplineRescue (the earlier nested folder) up into dir unless dir
    // already holds a store. Returns the folder that holds the data afterwards (the old one when
    // a move failed, logged under PREFS:).
    static std::string MoveOldDataInto(const std::string& dir);
    static void SetDataDir(const std::string& dir);
    // The assets folder, the first of: the one set by SetAssetsDir (--assets), ZIPLINE_ASSETS, the
    // installed folder beside the executable (bin/../share/zipline-rescue), the source tree's
    // "assets" (a build tree). Logged once under ENGINE: when found, as an error when none is.
    static const std::string& AssetsDir();
    static void SetAssetsDir(const std::string& dir);
    // AssetsDir() + "/" + relative.
    static std::string Asset(const std::string& relative);
    // DataDir() + "/" + relative.
    static std::string Data(const std::string& relative);
    // Creates a fresh empty directory under the system's temporary folder.
    static std::string MakeTempDir(const std::string& prefix);
};

}  // namespace zr
