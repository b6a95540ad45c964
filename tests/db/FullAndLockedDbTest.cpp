// A database that runs out of room, and one that another program holds locked: what was kept
// before stays whole, what cannot be written is refused with the database error, and nothing is
// left half-written.

#include "CDbTestFixture.h"
#include "CLockHolder.h"
#include "CManualClock.h"

#include "db/CCacheRecord.h"
#include "db/CWriteBatch.h"

#include <QElapsedTimer>

namespace {

const QString kFull = QStringLiteral("Database error:\ndatabase or disk is full");
const QString kLocked = QStringLiteral("Database error:\ndatabase is locked");

// A record of about one database page, with an extra field, so that a few of them need new pages.
CCacheRecord PageSizedRecord(int i) {
    CCacheRecord r;
    r.name = QStringLiteral("Cache %1").arg(i);
    r.descr = QString(3000, QLatin1Char('d'));
    r.custom1 = QString::number(i);
    return r;
}

} // namespace

class FullAndLockedDbTest : public CDbTestFixture {
protected:
    // What another connection to the same file sees committed.
    QStringList Committed(const QString& sql) {
        CCacheDb observer;
        if (!observer.Open(DbPath("Test"), "Test"))
            return {"<not opened>"};
        return Rows(observer, sql);
    }

    // The file is sound, its categories are there and no bug or extra-field row is left without
    // its record.
    void ExpectWholeRecords() {
        EXPECT_EQ(Committed("pragma integrity_check"), QStringList({"ok"}));
        EXPECT_EQ(Committed("select count(*) from t_categ where name='_Next'"), QStringList({"1"}));
        EXPECT_EQ(Committed("select count(*) from t_extra where id not in (select id from "
                            "t_main)"),
                  QStringList({"0"}));
        EXPECT_EQ(Committed("select count(*) from t_bugs where wpt_id not in (select id from "
                            "t_main)"),
                  QStringList({"0"}));
    }
};

TEST_F(FullAndLockedDbTest, FullDatabaseRefusesRecordsAndKeepsWhatWasCommitted) {
    {
        CWriteBatch batch(db);
        for (int i = 0; i < 40; ++i) {
            CCacheRecord r = PageSizedRecord(i);
            ASSERT_TRUE(db.SaveRecord(r, true));
        }
    }
    // The file may grow by two pages: SQLite then answers as it does on a full disk.
    const int pages = Value("pragma page_count").toInt();
    ASSERT_TRUE(db.Execute(QStringLiteral("pragma max_page_count=%1").arg(pages + 2)));
    ui.Clear();

    int stored = 0;
    int refused = 0;
    bool kept = false;
    {
        CWriteBatch batch(db);
        for (int i = 40; i < 60; ++i) {
            CCacheRecord r = PageSizedRecord(i);
            if (db.SaveRecord(r, true)) {
                ++stored;
            } else {
                ++refused;
                EXPECT_EQ(r.id, 0u) << "a refused record keeps no id";
            }
        }
        kept = batch.Commit();
    }
    EXPECT_GT(stored, 0);
    EXPECT_GT(refused, 0);
    // Each refused record showed the database error with the library's text for a full disk.
    EXPECT_EQ(ui.Texts(), QStringList(refused, kFull));
    // The earlier batch stays. Of this one, the library may have undone more than the refused
    // records (on a full disk it can end the whole transaction); the batch's answer says so.
    const int committed = Committed("select count(*) from t_main").value(0).toInt();
    EXPECT_GE(committed, 40);
    EXPECT_LE(committed, 40 + stored);
    EXPECT_EQ(kept, committed == 40 + stored);
    EXPECT_EQ(Committed("select count(*) from t_main where id not in (select id from t_extra)"),
              QStringList({"0"}));
    ExpectWholeRecords();

    // Once there is room again, records are stored as before.
    ASSERT_TRUE(db.Execute("pragma max_page_count=1000000"));
    CCacheRecord later = PageSizedRecord(99);
    EXPECT_TRUE(db.SaveRecord(later, true));
    EXPECT_EQ(Committed("select count(*) from t_main"),
              QStringList({QString::number(committed + 1)}));
}

TEST_F(FullAndLockedDbTest, FailedBatchCommitUndoesTheBatchAndLaterOperationsCommitAlone) {
    // A record named "poison" breaks a deferred foreign key: its save succeeds, the commit of its
    // transaction fails, as a commit fails on a full disk or a lock held too long.
    ASSERT_TRUE(db.Execute("create table guard(x integer references t_main(id) deferrable "
                           "initially deferred)"));
    ASSERT_TRUE(db.Execute("create trigger poison after insert on t_main when new.name = "
                           "'poison' begin insert into guard values(-1); end"));
    ASSERT_TRUE(db.Execute("pragma foreign_keys=on"));
    CManualClock clock;
    auto save = [&](const char* name) {
        CCacheRecord r;
        r.name = QString::fromLatin1(name);
        r.custom1 = QStringLiteral("x");
        return db.SaveRecord(r, true);
    };
    ASSERT_TRUE(save("first"));
    ui.Clear();
    {
        CWriteBatch batch(db);
        ASSERT_TRUE(save("kept"));
        clock.Advance(1000);
        ASSERT_TRUE(save("committed with kept")); // its end commits the batch so far
        ASSERT_TRUE(save("poison"));
        ASSERT_TRUE(save("lost"));
        clock.Advance(1000);
        EXPECT_FALSE(save("commits")) << "the operation whose commit failed was undone too";
        EXPECT_EQ(ui.Texts(), QStringList({"Database error:\nFOREIGN KEY constraint failed"}));

        // The batch's later operations are on the disk when they report success.
        ASSERT_TRUE(save("alone"));
        EXPECT_EQ(Committed("select name from t_main order by id"),
                  QStringList({"first", "kept", "committed with kept", "alone"}));
        EXPECT_FALSE(batch.Commit()) << "operations that had succeeded were lost";
    }
    EXPECT_EQ(ui.Texts().size(), 1);
    ExpectWholeRecords();

    // The next batch commits together again.
    CWriteBatch batch(db);
    ASSERT_TRUE(save("next"));
    EXPECT_EQ(Committed("select count(*) from t_main"), QStringList({"4"}));
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(Committed("select count(*) from t_main"), QStringList({"5"}));
}

TEST_F(FullAndLockedDbTest, WriteLockOfAnotherProgramIsWaitedForEightSecondsThenRefused) {
    CCacheRecord before;
    before.name = QStringLiteral("before");
    ASSERT_TRUE(db.SaveRecord(before));
    CLockHolder other;
    ASSERT_TRUE(other.Start(DbPath("Test"), "immediate", -1,
                            {"insert into t_main(name, wpt) values('theirs', 'T1')"}))
        << other.Errors().toStdString();

    CCacheRecord mine;
    mine.name = QStringLiteral("mine");
    mine.custom1 = QStringLiteral("x");
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(db.SaveRecord(mine));
    const qint64 waited = timer.elapsed();
    EXPECT_GE(waited, 7900);
    EXPECT_LT(waited, 20000);
    EXPECT_EQ(mine.id, 0u);
    EXPECT_EQ(ui.Texts(), QStringList({kLocked}));
    EXPECT_EQ(ui.waitDepth, 0);
    // Reading is not held up by the other program's write lock.
    EXPECT_EQ(Rows("select name from t_main"), QStringList({"before"}));

    // The other program's transaction is whole, and the record can be saved once it is done.
    ASSERT_TRUE(other.Commit());
    ASSERT_TRUE(db.SaveRecord(mine));
    EXPECT_EQ(Committed("select name from t_main order by id"),
              QStringList({"before", "theirs", "mine"}));
    ExpectWholeRecords();
}

TEST_F(FullAndLockedDbTest, BatchWaitsForAShortLockAndStoresEverything) {
    CLockHolder other;
    ASSERT_TRUE(other.Start(DbPath("Test"), "exclusive", 1500,
                            {"insert into t_main(name, wpt) values('theirs', 'T1')"}))
        << other.Errors().toStdString();
    {
        CWriteBatch batch(db);
        for (int i = 0; i < 20; ++i) {
            CCacheRecord r = PageSizedRecord(i);
            ASSERT_TRUE(db.SaveRecord(r, true));
        }
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_TRUE(other.WaitCommitted());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Committed("select count(*) from t_main"), QStringList({"21"}));
    EXPECT_EQ(Committed("select count(*) from t_main where wpt='T1'"), QStringList({"1"}));
}

TEST_F(FullAndLockedDbTest, ReaderHoldingTheFileAtTheCommitMakesTheBatchFailWhole) {
    CLockHolder reader;
    ASSERT_TRUE(reader.Start(DbPath("Test"), "deferred", -1, {"select count(*) from t_main"}))
        << reader.Errors().toStdString();
    {
        CWriteBatch batch(db);
        for (int i = 0; i < 3; ++i) {
            CCacheRecord r = PageSizedRecord(i);
            ASSERT_TRUE(db.SaveRecord(r, true)); // the write lock does not wait for readers
        }
        // The commit waits for the reader up to the busy timeout, then gives up and undoes the
        // batch: none of its records stays.
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(ui.Texts(), QStringList({kLocked}));
    ASSERT_TRUE(reader.Commit());
    EXPECT_EQ(Committed("select count(*) from t_main"), QStringList({"0"}));
    ExpectWholeRecords();
}
