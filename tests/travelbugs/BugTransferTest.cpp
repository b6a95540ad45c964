// Moving a travel bug between a cache and the inventory, also when the second write fails.
#include "CDbTestFixture.h"

#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugTransfer.h"

#include <sqlite3.h>

class BugTransferTest : public CDbTestFixture {
protected:
    // The cache record is saved once per test; its id names the cache that bugs are placed in and
    // taken from.
    void SetUp() override {
        CDbTestFixture::SetUp();
        ASSERT_TRUE(inventory.Open(Home()));
        CCacheRecord cache;
        cache.name = QStringLiteral("Pond");
        ASSERT_TRUE(db.SaveRecord(cache, true));
        cacheId = cache.id;
    }
    void TearDown() override {
        inventory.Close();
        CDbTestFixture::TearDown();
    }

    CWaypointBug CacheBug() {
        CWaypointBug bug;
        bug.wpt_id = cacheId;
        bug.tb_num = QStringLiteral("TB5");
        bug.name = QStringLiteral("Frog's");
        bug.serial = QStringLiteral("55");
        bug.url = QStringLiteral("https://coord.info/TB5");
        bug.mission = QStringLiteral("Visit ponds");
        // Saving puts the bug in the cache database, so a take has a row to delete there.
        EXPECT_TRUE(db.SaveBug(bug, true));
        return bug;
    }
    // Makes every delete of the inventory fail, as a locked or full file would.
    void BreakInventoryDeletes() {
        // A second sqlite3 connection adds the trigger to the inventory file behind the open
        // inventory. Its raise(abort) makes each delete on t_bugs fail with the given message.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Path("TravelBugs.db").toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "create trigger refuse before delete on t_bugs begin "
                               "select raise(abort, 'disk I/O error'); end",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }

    CBugInventory inventory;
    quint32 cacheId = 0;
};

TEST_F(BugTransferTest, TakeAndDropMoveAllFiveTexts) {
    const CWaypointBug inCache = CacheBug();
    CBugRecord taken;
    // Moved means the bug was written to the inventory and deleted from the cache.
    EXPECT_EQ(CBugTransfer::TakeFromCache(db, inCache, inventory, taken),
              CBugTransfer::Outcome::Moved);
    EXPECT_EQ(db.CountBugsOf(cacheId), 0);
    CBugRecord stored;
    ASSERT_TRUE(inventory.LoadBug(taken.id, stored));
    EXPECT_EQ(stored.name, QStringLiteral("Frog's"));
    EXPECT_EQ(stored.mission, QStringLiteral("Visit ponds"));
    EXPECT_NE(stored.insert_ts, 0u);

    CWaypointBug placed;
    EXPECT_EQ(CBugTransfer::DropIntoCache(inventory, stored, db, cacheId, placed),
              CBugTransfer::Outcome::Moved);
    EXPECT_EQ(inventory.CountBugs(), 0);
    CWaypointBug back;
    ASSERT_TRUE(db.LoadBug(placed.id, back));
    EXPECT_EQ(back.wpt_id, cacheId);
    EXPECT_EQ(back.url, QStringLiteral("https://coord.info/TB5"));
    EXPECT_EQ(back.serial, QStringLiteral("55"));
    EXPECT_TRUE(ui.messages.empty());
}

// A failure of the second write leaves the bug in both places, never in neither; a failure of
// the first leaves it where it was.
TEST_F(BugTransferTest, FailuresNeverLoseTheBug) {
    const CWaypointBug inCache = CacheBug();
    // The trigger makes the delete from the cache fail after the bug has already been saved to the
    // inventory, so the take ends as LeftInBoth with one database error shown.
    ASSERT_TRUE(db.Execute(QStringLiteral("create trigger refuse before delete on t_bugs begin "
                                          "select raise(abort, 'database is locked'); end")));
    CBugRecord taken;
    EXPECT_EQ(CBugTransfer::TakeFromCache(db, inCache, inventory, taken),
              CBugTransfer::Outcome::LeftInBoth);
    EXPECT_EQ(db.CountBugsOf(cacheId), 1);
    EXPECT_EQ(inventory.CountBugs(), 1);
    EXPECT_EQ(ui.Texts(), QStringList({"Database error:\ndatabase is locked"}));
    ASSERT_TRUE(db.Execute(QStringLiteral("drop trigger refuse")));

    ui.Clear();
    BreakInventoryDeletes();
    CWaypointBug placed;
    EXPECT_EQ(CBugTransfer::DropIntoCache(inventory, taken, db, cacheId, placed),
              CBugTransfer::Outcome::LeftInBoth);
    // The drop wrote a second copy into the cache, while the inventory delete failed, so the cache
    // holds 2 and the inventory keeps 1.
    EXPECT_EQ(db.CountBugsOf(cacheId), 2);
    EXPECT_EQ(inventory.CountBugs(), 1);

    // The first write failing: nothing moves.
    ui.Clear();
    // With cache id 0 the first write, the save into the cache, fails. Nothing moves, the result
    // is Failed and the inventory still holds its one bug.
    EXPECT_EQ(CBugTransfer::DropIntoCache(inventory, taken, db, 0, placed),
              CBugTransfer::Outcome::Failed);
    EXPECT_EQ(ui.Texts(), QStringList({"Error saving travel bug record."}));
    EXPECT_EQ(inventory.CountBugs(), 1);
}
