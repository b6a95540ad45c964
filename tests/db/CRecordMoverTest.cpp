/*
 * Tests for CRecordMover, which moves records with their bugs and voice notes from a "Source"
 * database to a "Target" one, or only changes the category within one database. A test builds a
 * mover for a source, a target and a target category, calls Move per record, then Finish. Moved
 * then lists the source ids whose move completed. The tests check that each mover shows one wait
 * cursor, that failed moves leave the record in place, and that a refused delete leaves the copy
 * in both databases. A clock that reads the committed target file checks that copies commit whole.
 */
#include "CTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CRecordMover.h"
#include "db/CWaypointBug.h"
#include "settings/CAppSettings.h"
#include "util/CClock.h"
#include "util/CVoiceNotes.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <utility>

// Two databases, "Source" and "Target", held through a database manager.
class CRecordMoverTest : public CTestHome {
protected:
    // The voice-note global is installed before the manager opens any database, and removed only
    // after the manager is gone.
    void SetUp() override {
        CTestHome::SetUp();
        notes = std::make_unique<CVoiceNotes>();
        CVoiceNotes::SetGlobal(notes.get());
        manager = std::make_unique<CCacheDbManager>();
        source = manager->OpenDb("Source");
        target = manager->OpenDb("Target");
        ASSERT_TRUE(source && target);
        // A fresh database must already hold "Found", since AddRecord files every record under it.
        ASSERT_NE(source->CategoryIdOf("Found"), 0);
        // Target gets an extra category, so a move can ask for a category id that Source's records
        // do not carry.
        ASSERT_TRUE(target->AddCategory("Later") && target->SaveCategories());
        // Drops messages from opening and setup, so tests see only what the mover reports.
        ui.Clear();
    }
    void TearDown() override {
        // Both databases are handed back to the manager before it is destroyed.
        manager->ReleaseDb(source);
        manager->ReleaseDb(target);
        manager.reset();
        CVoiceNotes::SetGlobal(nullptr);
        notes.reset();
        CTestHome::TearDown();
    }

    // Stores a record with the given number of listed bugs and, when `note` is not empty, a voice
    // note holding it.
    quint32 AddRecord(const QString& name, int bugs, const QByteArray& note) {
        // The record is saved before its bugs and note, so that record.id is set for the bugs'
        // wpt_id and the note's file name.
        CCacheRecord record;
        record.name = name;
        record.wpt = "GC" + name;
        record.custom1 = "custom of " + name;
        record.log_notes = QStringLiteral("It's here");
        // kFlagBugs is set only when bugs are listed; the move test checks that the flag arrives
        // with them.
        record.flags = bugs > 0 ? kFlagBugs : 0;
        record.cid = source->CategoryIdOf("Found");
        EXPECT_TRUE(source->SaveRecord(record, true));
        for (int i = 0; i < bugs; ++i) {
            CWaypointBug bug;
            bug.wpt_id = record.id;
            bug.tb_num = QStringLiteral("TB%1").arg(i);
            bug.name = name + QStringLiteral(" bug %1").arg(i);
            bug.serial = QStringLiteral("S%1").arg(i);
            bug.url = QStringLiteral("http://bugs/%1").arg(i);
            bug.mission = QStringLiteral("Travel far");
            EXPECT_TRUE(source->SaveBug(bug, true));
        }
        // The note lives under the database's own folder and the record id, e.g. id 3 in Source
        // gives VoiceNotes/Source/vn3.snd. After a move it is looked for under VoiceNotes/Target
        // with the new id.
        if (!note.isEmpty())
            WriteFile(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(record.id), note);
        return record.id;
    }

    // "name|tb_num|serial|url|mission" of every bug of a record, sorted.
    static QStringList BugsOf(CCacheDb& db, quint32 recordId) {
        // Ids are gathered during the scan and each bug is loaded only after EndScan.
        std::vector<quint32> ids;
        CWaypointBug bug;
        db.BeginBugScan(recordId);
        while (db.NextBug(bug))
            ids.push_back(bug.id);
        db.EndScan();
        QStringList rows;
        for (quint32 id : ids) {
            EXPECT_TRUE(db.LoadBug(id, bug));
            EXPECT_EQ(bug.wpt_id, recordId);
            rows << QStringList{bug.name, bug.tb_num, bug.serial, bug.url, bug.mission}.join('|');
        }
        // Bug ids are left out and rows are sorted, so bugs of a record in Source and its copy in
        // Target compare equal even though their ids differ.
        rows.sort();
        return rows;
    }

    std::unique_ptr<CVoiceNotes> notes;
    std::unique_ptr<CCacheDbManager> manager;
    CCacheDb* source = nullptr;
    CCacheDb* target = nullptr;
};

TEST_F(CRecordMoverTest, RecordTakesItsBugsAndVoiceNoteAlong) {
    const quint32 moving = AddRecord("A", 2, "spoken words");
    const quint32 staying = AddRecord("B", 1, "other words");
    const QStringList bugs = BugsOf(*source, moving);
    ASSERT_EQ(bugs.size(), 2);
    const quint16 later = target->CategoryIdOf("Later");

    // Counts only cursors shown by the mover, not by AddRecord.
    ui.waitCursorShown = 0;
    CRecordMover mover(*source, *target, later);
    ASSERT_TRUE(mover.Move(moving, source->CategoryIdOf("Found")));
    ASSERT_TRUE(mover.Finish());
    // Moved reports the source id, not the id the copy got in Target.
    ASSERT_EQ(mover.Moved(), std::vector<quint32>{moving});
    EXPECT_EQ(ui.waitCursorShown, 1);
    EXPECT_TRUE(ui.messages.empty());

    const quint32 arrived = target->FindRecordByWaypoint("GCA");
    ASSERT_NE(arrived, 0u);
    CCacheRecord record;
    ASSERT_TRUE(target->LoadRecord(arrived, record));
    // The copy takes the mover's target category, not the category passed to Move.
    EXPECT_EQ(record.cid, later);
    EXPECT_EQ(record.name, QStringLiteral("A"));
    EXPECT_EQ(record.log_notes, QStringLiteral("It's here"));
    EXPECT_EQ(record.custom1, QStringLiteral("custom of A"));
    EXPECT_EQ(record.flags & kFlagBugs, kFlagBugs);
    EXPECT_EQ(BugsOf(*target, arrived), bugs);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Target/vn%1.snd").arg(arrived)),
              QByteArray("spoken words"));

    // The original is gone with its bugs and note; the other record is untouched.
    EXPECT_FALSE(source->LoadRecord(moving, record));
    EXPECT_EQ(source->CountBugsOf(moving), 0);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(moving))));
    EXPECT_EQ(source->CountBugsOf(staying), 1);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(staying)),
              QByteArray("other words"));
}

// With i % 2 only R1 and R3 get a bug, and only R3 gets a note, so the loop mixes records with and
// without both.
TEST_F(CRecordMoverTest, LoopOfMovesShowsOneWaitCursor) {
    std::vector<quint32> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddRecord(QStringLiteral("R%1").arg(i), i % 2, i == 3 ? "note" : ""));
    ui.waitCursorShown = 0;
    {
        // Category 0 is passed both as the target and as each record's current category.
        CRecordMover mover(*source, *target, 0);
        for (quint32 id : ids)
            ASSERT_TRUE(mover.Move(id, 0));
        ASSERT_TRUE(mover.Finish());
        EXPECT_EQ(mover.Moved(), ids);
    }
    // Five moves plus Finish still showed the wait cursor once.
    EXPECT_EQ(ui.waitCursorShown, 1);
    EXPECT_EQ(source->CountRecords(), 0);
    EXPECT_EQ(target->CountRecords(), 5);
    const quint32 r3 = target->FindRecordByWaypoint("GCR3");
    EXPECT_EQ(target->CountBugsOf(r3), 1);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Target/vn%1.snd").arg(r3)), QByteArray("note"));
}

// The same database is passed as source and target. The record is reloaded in each case, so the
// second case moves it out of "Found" to category 0.
TEST_F(CRecordMoverTest, WithinOneDatabaseOnlyTheCategoryChanges) {
    const quint32 id = AddRecord("A", 1, "note");
    const quint16 found = source->CategoryIdOf("Found");
    struct Case {
        const char* what;
        quint16 targetCid;
        bool moved;
    };
    const Case cases[] = {{"same category: nothing written", found, false},
                          {"other category", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCacheRecord record;
        ASSERT_TRUE(source->LoadRecord(id, record));
        CRecordMover mover(*source, *source, c.targetCid);
        EXPECT_TRUE(mover.SameDatabase());
        ASSERT_TRUE(mover.Move(id, record.cid));
        ASSERT_TRUE(mover.Finish());
        // When the category is already the target one, Move succeeds but nothing counts as moved.
        EXPECT_EQ(mover.Moved().size(), c.moved ? 1u : 0u);
        ASSERT_TRUE(source->LoadRecord(id, record));
        EXPECT_EQ(record.cid, c.targetCid);
    }
    // Bugs and note stay under Source, untouched by either case.
    EXPECT_EQ(source->CountBugsOf(id), 1);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(id)), QByteArray("note"));
}

// The test relies on the first record stored in Target getting id 1, so the copy's note path is
// blocked by a folder.
TEST_F(CRecordMoverTest, FailedMoveLeavesTheRecordWhereItWas) {
    const quint32 id = AddRecord("A", 2, "keep me");
    // The note cannot be copied: a folder sits where the first record of Target would keep it.
    WriteFile("VoiceNotes/Target/vn1.snd/blocker", "x");
    {
        CRecordMover mover(*source, *target, 0);
        // The copy of the note fails, so the move fails and the record stays in Source.
        EXPECT_FALSE(mover.Move(id, 0));
        EXPECT_FALSE(mover.Move(id + 100, 0)); // no such record
        // Finish succeeds because no move remained to complete.
        EXPECT_TRUE(mover.Finish());
        EXPECT_TRUE(mover.Moved().empty());
    }
    EXPECT_EQ(target->CountRecords(), 0);
    CCacheRecord record;
    ASSERT_TRUE(source->LoadRecord(id, record));
    EXPECT_EQ(source->CountBugsOf(id), 2);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(id)),
              QByteArray("keep me"));
    // A depth of 0 shows the wait cursor was taken down again after the failures.
    EXPECT_EQ(ui.waitDepth, 0);
}

// The trigger lets the copy be made but aborts deleting the original, so the copy of "Stuck" stays
// in both databases.
TEST_F(CRecordMoverTest, OriginalThatCannotBeDeletedStaysInBothDatabases) {
    const quint32 stuck = AddRecord("Stuck", 1, "note");
    const quint32 free = AddRecord("Free", 0, "");
    ASSERT_TRUE(source->Execute(
        QStringLiteral("create trigger keep before delete on t_main when old.name='Stuck' "
                       "begin select raise(abort, 'record is kept'); end")));
    CRecordMover mover(*source, *target, 0);
    ASSERT_TRUE(mover.Move(stuck, 0));
    ASSERT_TRUE(mover.Move(free, 0));
    // The delete happens at Finish: Move succeeded, but Finish reports the failure, and Moved
    // keeps only "Free".
    EXPECT_FALSE(mover.Finish());
    EXPECT_EQ(mover.Moved(), std::vector<quint32>{free});
    // The text after the prefix is the message given to raise in the trigger.
    EXPECT_EQ(ui.Texts(), QStringList{"Database error:\nrecord is kept"});

    CCacheRecord record;
    EXPECT_TRUE(source->LoadRecord(stuck, record));
    EXPECT_EQ(source->CountBugsOf(stuck), 1);
    EXPECT_EQ(ReadFile(QStringLiteral("VoiceNotes/Source/vn%1.snd").arg(stuck)),
              QByteArray("note"));
    const quint32 copy = target->FindRecordByWaypoint("GCStuck");
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(target->CountBugsOf(copy), 1);
    EXPECT_FALSE(source->LoadRecord(free, record));
    EXPECT_EQ(target->CountRecords(), 2);
}

// A clock that moves a second on at every reading, so that the target's batch commits after
// every write operation, and that at every reading looks at what the target file holds
// committed: a kill at that moment would leave exactly that.
class CCommitWatchClock : public CClock {
public:
    // Installs itself as the clock for its lifetime; copying is deleted, so the install is undone
    // exactly once.
    explicit CCommitWatchClock(QString path) : m_path(std::move(path)) { CClock::Install(this); }
    ~CCommitWatchClock() override { CClock::Install(nullptr); }
    CCommitWatchClock(const CCommitWatchClock&) = delete;
    CCommitWatchClock& operator=(const CCommitWatchClock&) = delete;

    // Each reading opens its own connection to the target file, so it sees only committed data.
    qint64 NowMs() const override {
        CCacheDb observer;
        if (observer.Open(m_path, QStringLiteral("Observer"))) {
            CDbStatement rows;
            // Every record of the test lists two bugs.
            if (observer.Execute(QStringLiteral("select count(*) from t_main m where (select "
                                                "count(*) from t_bugs b where b.wpt_id=m.id)<>2"),
                                 rows) &&
                rows.Next() == CDbStatement::Step::Row)
                partialSeen += rows.Int64(0);
            rows.Finalize();
            committedSeen = std::max<qint64>(committedSeen, observer.CountRecords());
        }
        // Readings go 1001000, 1002000, and so on: one second apart.
        m_now += 1000;
        return m_now;
    }

    // Mutable because NowMs is const yet must record what it saw.
    mutable qint64 partialSeen = 0;
    mutable qint64 committedSeen = 0;

private:
    QString m_path;
    mutable qint64 m_now = 1000000;
};

TEST_F(CRecordMoverTest, CopyIsCommittedWithAllItsBugsOrNotAtAll) {
    std::vector<quint32> ids;
    // Each record has two bugs, as the clock's query expects; no notes are written.
    for (int i = 0; i < 3; ++i)
        ids.push_back(AddRecord(QStringLiteral("R%1").arg(i), 2, ""));
    CCommitWatchClock clock(target->GetPath());
    {
        CRecordMover mover(*source, *target, 0);
        for (const quint32 id : ids)
            ASSERT_TRUE(mover.Move(id, source->CategoryIdOf("Found")));
        // Copies were committed while the run went on, yet none without its bugs.
        EXPECT_GE(clock.committedSeen, 2);
        ASSERT_TRUE(mover.Finish());
    }
    EXPECT_EQ(clock.partialSeen, 0);
    EXPECT_EQ(target->CountRecords(), 3);
    EXPECT_EQ(source->CountRecords(), 0);
}
