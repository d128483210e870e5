// Fuzz target for the level file a player shares (.zipline): any bytes must either be refused
// with a reason or give a level that writes back to a file reading the same; never crash, hang
// or leak.
//   scripts/fuzz [SECONDS] level_file

#include <cstdlib>

#include "editor/LevelFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zr::fuzz::Quiet();
    zr::LevelFile file;
    std::string why;
    if (!zr::LevelFile::Parse(zr::fuzz::Text(data, size), file, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    // What was taken is what gets written and read back.
    zr::LevelFile again;
    if (!zr::LevelFile::Parse(file.Write(), again, why) || again.Id() != file.Id()) std::abort();
    return 0;
}
