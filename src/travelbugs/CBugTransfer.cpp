#include "travelbugs/CBugTransfer.h"

#include "db/CCacheDb.h"
#include "db/CWaypointBug.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugRecord.h"
#include "util/CUserInterface.h"

namespace {
const QString kSaveError = QStringLiteral("Error saving travel bug record.");
}

CBugTransfer::Outcome CBugTransfer::TakeFromCache(CCacheDb& db, const CWaypointBug& bug,
                                                  CBugInventory& inventory, CBugRecord& taken) {
    taken.Reset();
    taken.tb_num = bug.tb_num;
    taken.name = bug.name;
    taken.serial = bug.serial;
    taken.url = bug.url;
    taken.mission = bug.mission;
    if (!inventory.SaveBug(taken)) {
        ShowError(kSaveError);
        return Outcome::Failed;
    }
    return db.DeleteBug(bug.id) ? Outcome::Moved : Outcome::LeftInBoth;
}

CBugTransfer::Outcome CBugTransfer::DropIntoCache(CBugInventory& inventory, const CBugRecord& bug,
                                                  CCacheDb& db, quint32 recordId,
                                                  CWaypointBug& placed) {
    placed.Reset();
    placed.wpt_id = recordId;
    placed.tb_num = bug.tb_num;
    placed.name = bug.name;
    placed.serial = bug.serial;
    placed.url = bug.url;
    placed.mission = bug.mission;
    if (!db.SaveBug(placed)) {
        ShowError(kSaveError);
        return Outcome::Failed;
    }
    return inventory.DeleteBug(bug.id) ? Outcome::Moved : Outcome::LeftInBoth;
}
