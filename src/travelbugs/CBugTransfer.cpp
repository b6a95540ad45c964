/*
 * Carries out both directions of a bug move with the same order. It saves the copy at the
 * destination first, and deletes the original only after that save succeeded. The five shared
 * texts are copied by one template, since both record types carry the same field names.
 */
#include "travelbugs/CBugTransfer.h"

#include "db/CCacheDb.h"
#include "db/CWaypointBug.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugRecord.h"
#include "util/CUserInterface.h"

namespace {

const QString kSaveError = QStringLiteral("Error saving travel bug record.");

// The five texts a bug carries wherever it is.
template <class From, class To> void CopyTexts(const From& from, To& to) {
    to.tb_num = from.tb_num;
    to.name = from.name;
    to.serial = from.serial;
    to.url = from.url;
    to.mission = from.mission;
}

} // namespace

CBugTransfer::Outcome CBugTransfer::TakeFromCache(CCacheDb& db, const CWaypointBug& bug,
                                                  CBugInventory& inventory, CBugRecord& taken) {
    // The reset clears `taken` first, so that nothing from an earlier use of it carries over into
    // the saved bug.
    taken.Reset();
    CopyTexts(bug, taken);
    if (!inventory.SaveBug(taken)) {
        ShowError(kSaveError);
        return Outcome::Failed;
    }
    // A failed delete does not undo the save. The bug then stands in both lists, and the caller
    // learns of it through LeftInBoth.
    return db.DeleteBug(bug.id) ? Outcome::Moved : Outcome::LeftInBoth;
}

CBugTransfer::Outcome CBugTransfer::DropIntoCache(CBugInventory& inventory, const CBugRecord& bug,
                                                  CCacheDb& db, quint32 recordId,
                                                  CWaypointBug& placed) {
    placed.Reset();
    // Setting wpt_id before saving ties the new row to the chosen record.
    placed.wpt_id = recordId;
    CopyTexts(bug, placed);
    if (!db.SaveBug(placed)) {
        ShowError(kSaveError);
        return Outcome::Failed;
    }
    // Same rule as TakeFromCache: the inventory copy is removed only after the cache row is saved.
    return inventory.DeleteBug(bug.id) ? Outcome::Moved : Outcome::LeftInBoth;
}
