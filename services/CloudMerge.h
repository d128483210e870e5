#pragma once
// Restoring a cloud record without losing progress on either side. Per level the higher stars
// and the further state win; per family the further current level and the more first wins; a
// chapter open on either side is open; skins owned on either side are owned; play time is the
// longer. Coins, boosters and the skin worn are not progress but a balance: they come whole from
// the record saved later, never added up. The device's own side counts as saved at the moment of
// the last record it sent or restored (SaveData::CloudSyncedAt), so a device that never synced
// takes the cloud's balance, and one that synced since the cloud record was made keeps its own.

#include "services/SaveData.h"

namespace zr {

class CloudMerge {
public:
    // The merged record (pure: reads nothing from the store). local and remote as the table above.
    static SaveData Merge(const SaveData& local, const SaveData& remote);
    // Writes a merged record into the preference store in one transaction and records its moment
    // as the last sync.
    static void Apply(const SaveData& merged);
    // Merge(progress now, remote) and Apply: what the panel's retrieve does.
    static void Restore(const SaveData& remote);
};

}  // namespace zr
