#pragma once

#include <QtGlobal>

class CBugInventory;
class CBugRecord;
class CCacheDb;
class CWaypointBug;

// Moves one travel bug between a cache (its row in t_bugs of a record database) and the
// inventory ("TravelBugs.db"). The bug is always written to its new place first and removed from
// the old one only afterwards, so that a failure between the two writes leaves it in both places,
// never in neither; whichever list is opened next shows it.
class CBugTransfer {
public:
    enum class Outcome {
        Failed,     // nothing moved; "Error saving travel bug record." was shown
        Moved,      // in the new place and gone from the old one
        LeftInBoth, // in the new place, but the old place could not be cleared (reported)
    };

    // Takes `bug`, a cache's bug with the texts the user confirmed, into the inventory: a new
    // inventory bug with its five texts (its entry time now), then the cache's row is deleted.
    // `taken` receives the inventory bug.
    static Outcome TakeFromCache(CCacheDb& db, const CWaypointBug& bug, CBugInventory& inventory,
                                 CBugRecord& taken);
    // Drops the inventory bug `bug` into the cache of record `recordId`: a new row of the cache
    // with the bug's five texts, then the bug is deleted from the inventory. `placed` receives
    // the cache's new row.
    static Outcome DropIntoCache(CBugInventory& inventory, const CBugRecord& bug, CCacheDb& db,
                                 quint32 recordId, CWaypointBug& placed);
};
