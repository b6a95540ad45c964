/*
 * Exercises the callbacks the host gives a plug-in through QBEX_INVOKE: init_record, add_record,
 * get_record and reset_records. Each test installs the tp_script plug-in, then Run invokes a role
 * with a lambda that plays the plug-in, usually building records in a CPluginRecordBlock sized to
 * one structure version. Afterwards the test reads the outcome back through Rows, Stored, BugRows
 * and CategoryId, the UI messages and the plug-in manager's state. Most tests walk a table of
 * cases under SCOPED_TRACE. Some add SQL triggers, a deferred foreign key or a second writing
 * program so that saves or the final commit fail or must wait.
 */
#include "CLockHolder.h"
#include "CPluginTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"

namespace {

// The text the tests expect in ui.Texts() whenever the host could not save a record, alone or
// after a database error.
const QString kSaveError = QStringLiteral("Error saving database record!");
// kEntry separates bug entries and kField separates the fields of one entry in a bug list text;
// BugList builds such texts from readable ones.
const QChar kEntry(0x0001);
const QChar kField(0x0002);

// "TB1|Bear" style bug list texts: "|" separates fields and ";" entries.
QString BugList(QString text) {
    // Example: "TB1|Bear;TB2|Fox" becomes TB1 kField Bear kEntry TB2 kField Fox. The two
    // replacements touch distinct characters, so their order does not matter.
    text.replace(u'|', kField);
    text.replace(u';', kEntry);
    return text;
}

// Adds read-back helpers that open a database through the manager, query it and release it again,
// so no test holds a connection across Run unless it means to.
class PluginCallbacksTest : public CPluginTestHome {
protected:
    void SetUp() override {
        CPluginTestHome::SetUp();
        // Every test invokes this one plug-in; what it does on each invocation is the script
        // passed to Run.
        InstallPlugin(QStringLiteral("tp_script"));
    }

    // The stored record of a waypoint ID (the last one when there are several).
    CCacheRecord Stored(const QString& dbName, const QString& wpt) {
        CCacheRecord record;
        // Ordering by id makes the last entry the most recently inserted row. With no matching row
        // the expectation fails and a default-constructed record is returned.
        const QStringList ids = Rows(
            dbName, QStringLiteral("select id from t_main where wpt='%1' order by id").arg(wpt));
        CCacheDb* db = databases->OpenDb(dbName);
        EXPECT_TRUE(db && !ids.isEmpty() && db->LoadRecord(ids.last().toUInt(), record))
            << qPrintable(wpt);
        // Released only when opened, keeping each OpenDb paired with one ReleaseDb.
        if (db)
            databases->ReleaseDb(db);
        return record;
    }

    QStringList BugRows(const QString& dbName, quint32 id) {
        // Through Rows each bug becomes "number|name|url", so a bug without a URL reads
        // "TB2|Fox|".
        return Rows(dbName, QStringLiteral(
                                "select tb_num, name, url from t_bugs where wpt_id=%1 order by id")
                                .arg(id));
    }

    quint16 CategoryId(const QString& dbName, const QString& name) {
        CCacheDb* db = databases->OpenDb(dbName);
        // 0 when the database cannot be opened, which matches the unfiled category id the tests
        // compare against.
        const quint16 id = db ? db->CategoryIdOf(name) : 0;
        if (db)
            databases->ReleaseDb(db);
        return id;
    }
};

// For versions 1 to 3 and new id 0 or 1, every field of the block is first filled with "old"
// values, then init_record must reset them all.
TEST_F(PluginCallbacksTest, InitRecordSetsTheFieldsOfTheStructuresVersion) {
    for (const int version : {1, 2, 3}) {
        for (const int32_t newId : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " new id " << newId);
            Run(kRoleMarkWaypoint, [&](const QString&, QBEX_INVOKE* invoke) {
                // The block has only the version's size, so bugs and find_rat are written only for
                // versions that contain them.
                CPluginRecordBlock record(version);
                for (auto field : {&QBEX_RECORD::name, &QBEX_RECORD::wpt, &QBEX_RECORD::descr,
                                   &QBEX_RECORD::log_notes, &QBEX_RECORD::cont})
                    record.Set(field, QStringLiteral("old"));
                record->flags = 0xFF;
                record->lat = record->lon = 1.0;
                record->log_type = 2;
                record->log_start = record->log_end = qbex_timestamp_make(99);
                if (version >= 2)
                    record.Set(&QBEX_RECORD::bugs, QStringLiteral("old"));
                if (version >= 3)
                    record.Set(&QBEX_RECORD::find_rat, QStringLiteral("old"));

                // A non-zero newId asks for a fresh waypoint ID: the checks below expect wpt to be
                // empty exactly when newId is 0, and name to equal wpt either way.
                invoke->init_record(record.get(), newId);

                EXPECT_EQ(record->version, version);
                EXPECT_EQ(record->flags, 0u);
                EXPECT_EQ(record.Get(&QBEX_RECORD::rtype), QStringLiteral("Waypoint"));
                EXPECT_EQ(record.Get(&QBEX_RECORD::cont), QStringLiteral("Not chosen"));
                EXPECT_EQ(record.Get(&QBEX_RECORD::descr), QString());
                EXPECT_EQ(record.Get(&QBEX_RECORD::log_notes), QString());
                // The test expects both coordinates to be set to 200 by init_record, whatever they
                // held before.
                EXPECT_EQ(record->lat, 200.0);
                EXPECT_EQ(record->lon, 200.0);
                EXPECT_EQ(record->log_type, 0);
                EXPECT_EQ(qbex_timestamp_get(record->log_start), 0u);
                EXPECT_EQ(qbex_timestamp_get(record->log_end), 0u);
                if (version >= 2) {
                    EXPECT_EQ(record.Get(&QBEX_RECORD::bugs), QString());
                }
                if (version >= 3) {
                    EXPECT_EQ(record.Get(&QBEX_RECORD::find_rat), QString());
                }
                const QString wpt = record.Get(&QBEX_RECORD::wpt);
                EXPECT_EQ(record.Get(&QBEX_RECORD::name), wpt);
                EXPECT_EQ(wpt.isEmpty(), newId == 0) << qPrintable(wpt);
                // Run's result is not checked in this test; only the expectations inside the
                // script matter.
                return 1;
            });
        }
    }
}

// Each case stores GC100 with a log, notes, custom1, find_rat and one bug, then imports a record
// with the same waypoint ID and checks which values survive.
TEST_F(PluginCallbacksTest, AddRecordMergesByWaypointId) {
    struct Case {
        const char* what;
        int merge, force, version;
        int rows;             // records with the waypoint ID afterwards
        quint32 flags;        // of the last one: bits 0x1 and 0x8 come from the plug-in alone
        int logType;          // 2: the user's log survived
        const char* category; // of the last one
        const char* custom1;
        const char* findRat;
        QStringList bugs;
    };
    // With merge on, the stored record keeps the user's log and notes; force routes it again,
    // moving it from "Not Found" to "Found". Version 2 sets no custom1, so "old c1" and find_rat
    // "50" stay, while version 3 clears find_rat. Version 1 has no bugs field and the result has
    // no bug rows. Without merge a second row appears in "Saved" carrying only the plug-in's
    // values.
    const Case cases[] = {
        {"merge", 1, 0, 3, 1, 0x27, 2, "Not Found", "new c1", "", {"TB9|Fox|"}},
        {"merge, routed again", 1, 1, 3, 1, 0x27, 2, "Found", "new c1", "", {"TB9|Fox|"}},
        {"merge version 2", 1, 0, 2, 1, 0x27, 2, "Not Found", "old c1", "50", {"TB9|Fox|"}},
        {"merge version 1", 1, 0, 1, 1, 0x27, 2, "Not Found", "old c1", "50", {}},
        {"no merge", 0, 0, 3, 2, 0x21, 0, "Saved", "new c1", "", {"TB9|Fox|"}},
    };
    settings->m_impCateg = QStringLiteral("Saved");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate database per case keeps the earlier cases' records out of the counts.
        const QString dbName = QStringLiteral("Merge%1").arg(++n);
        // The scripted import dialog stores this name as the import's database.
        dialogs.impDatabase = dbName;
        settings->m_impMerge = c.merge;
        settings->m_impForceCateg = c.force;

        CCacheDb* db = databases->OpenDb(dbName);
        ASSERT_NE(db, nullptr);
        CCacheRecord existing;
        existing.wpt = QStringLiteral("GC100");
        existing.name = QStringLiteral("Old name");
        existing.cid = db->CategoryIdOf(QStringLiteral("Not Found"));
        existing.flags = kFlagBookmarked | kFlagFound | kFlagDisabled;
        existing.log_type = 2;
        existing.log_start = 1111;
        existing.log_end = 2222;
        existing.log_notes = QStringLiteral("my notes");
        existing.custom1 = QStringLiteral("old c1");
        existing.find_rat = QStringLiteral("50");
        ASSERT_TRUE(db->SaveRecord(existing, true));
        ASSERT_TRUE(db->ReplaceBugsOf(existing.id, BugList(QStringLiteral("TB1|Bear"))));
        databases->ReleaseDb(db);

        // add_record answers QBEX_MERGED when merge is on and QBEX_ADDED otherwise, and Run passes
        // that answer on as the invocation's result.
        EXPECT_EQ(Run(kRoleImportRecords,
                      [&](const QString&, QBEX_INVOKE* invoke) {
                          CPluginRecordBlock record(c.version);
                          invoke->init_record(record.get(), 0);
                          record.Set(&QBEX_RECORD::wpt, QStringLiteral("GC100"));
                          record.Set(&QBEX_RECORD::name, QStringLiteral("New name"));
                          record.Set(&QBEX_RECORD::log_notes, QStringLiteral("plugin notes"));
                          record->flags = kFlagBugs | 0x20;
                          record->log_start = qbex_timestamp_make(5);
                          record->lat = 10;
                          record->lon = 20;
                          if (c.version >= 2)
                              record.Set(&QBEX_RECORD::bugs, BugList(QStringLiteral("TB9|Fox")));
                          if (c.version >= 3)
                              record.Set(&QBEX_RECORD::custom1, QStringLiteral("new c1"));
                          return invoke->add_record(record.get());
                      }),
                  c.merge ? QBEX_MERGED : QBEX_ADDED);

        EXPECT_EQ(Rows(dbName, QStringLiteral("select count(*) from t_main where wpt='GC100'")),
                  QStringList{QString::number(c.rows)});
        const CCacheRecord stored = Stored(dbName, QStringLiteral("GC100"));
        EXPECT_EQ(stored.name, QStringLiteral("New name"));
        EXPECT_EQ(stored.lat, 10.0);
        EXPECT_EQ(stored.flags, c.flags);
        EXPECT_EQ(stored.log_type, c.logType);
        EXPECT_EQ(stored.log_start, c.logType ? 1111u : 5u);
        EXPECT_EQ(stored.log_end, c.logType ? 2222u : 0u);
        EXPECT_EQ(stored.log_notes, QString::fromLatin1(c.logType ? "my notes" : "plugin notes"));
        EXPECT_EQ(stored.cid, CategoryId(dbName, QString::fromLatin1(c.category)));
        EXPECT_EQ(stored.custom1, QString::fromLatin1(c.custom1));
        EXPECT_EQ(stored.find_rat, QString::fromLatin1(c.findRat));
        EXPECT_EQ(BugRows(dbName, stored.id), c.bugs);
        // After an import the manager holds no saved record id but reports a change, which
        // TakeChanged also clears for the next case.
        EXPECT_EQ(mgr->GetSavedRecordId(), 0u);
        EXPECT_TRUE(mgr->TakeChanged());
    }
    // No case may raise any message, merged or not.
    EXPECT_TRUE(ui.messages.empty());
}

// Eight records with different owners and flags go through an import and two list calculations,
// each into its own database.
TEST_F(PluginCallbacksTest, RoutingPrefersExtraThenOwnedThenFound) {
    COptionList::SiteUserIds().SetItems({QStringLiteral("me"), QStringLiteral("Other Me")});
    settings->m_impCateg = QStringLiteral("Saved");
    settings->m_impCategFound = QStringLiteral("Found");
    settings->m_impCategOwned = QStringLiteral("Owned");
    settings->m_impCategExtra = QStringLiteral("Benchmarks");
    struct Case {
        const char* owner;
        quint32 flags;
        const char* imported; // category on import
    };
    // The extra-waypoint flag wins over ownership, and ownership over the found flag. "Me" stays
    // in "Saved" because it differs in case from "me". "Other Me" is owned even without the found
    // flag.
    const Case cases[] = {
        {"", 0, "Saved"},
        {"", kFlagFound, "Found"},
        {"me", kFlagFound, "Owned"},
        {"me", kFlagFound | kFlagExtraWaypoint, "Benchmarks"},
        {"", kFlagExtraWaypoint, "Benchmarks"},
        {"Me", 0, "Saved"},
        {"someone", kFlagFound, "Found"},
        {"Other Me", kFlagBookmarked, "Owned"},
    };
    // One block serves every record; init_record resets it each time, so no field leaks from one
    // case into the next. The first refused record stops the script with result 0.
    auto addAll = [&](const QString&, QBEX_INVOKE* invoke) {
        CPluginRecordBlock record(3);
        int i = 0;
        for (const Case& c : cases) {
            invoke->init_record(record.get(), 0);
            record.Set(&QBEX_RECORD::wpt, QStringLiteral("R%1").arg(++i));
            record.Set(&QBEX_RECORD::owner, QString::fromLatin1(c.owner));
            record->flags = c.flags;
            if (!invoke->add_record(record.get()))
                return 0;
        }
        return 1;
    };
    dialogs.impDatabase = QStringLiteral("Routed");
    ASSERT_EQ(Run(kRoleImportRecords, addAll), 1);

    // Every other role files new records into the category the list shows.
    dialogs.plugin = QStringLiteral("Script");
    // Category 3 is filed as given. The all-categories view files records unfiled, as id 0.
    settings->m_database = QStringLiteral("Listed");
    mgr->SetListCategory(3);
    ASSERT_EQ(Run(kRoleListCalculation, addAll), 1);
    settings->m_database = QStringLiteral("AllListed");
    mgr->SetListCategory(kAllCategoryId);
    ASSERT_EQ(Run(kRoleListCalculation, addAll), 1);

    // The same waypoint IDs are checked in all three databases.
    int i = 0;
    for (const Case& c : cases) {
        const QString wpt = QStringLiteral("R%1").arg(++i);
        SCOPED_TRACE(qPrintable(wpt));
        EXPECT_EQ(Stored(QStringLiteral("Routed"), wpt).cid,
                  CategoryId(QStringLiteral("Routed"), QString::fromLatin1(c.imported)));
        EXPECT_EQ(Stored(QStringLiteral("Listed"), wpt).cid, 3);
        EXPECT_EQ(Stored(QStringLiteral("AllListed"), wpt).cid, 0);
    }
}

// A routing category name that the database does not have gives category id 0 instead of a refused
// record.
TEST_F(PluginCallbacksTest, UnknownRoutingCategoryFilesAsUnfiled) {
    settings->m_impCateg = QStringLiteral("No Such Category");
    EXPECT_EQ(Run(kRoleImportRecords,
                  [](const QString&, QBEX_INVOKE* invoke) {
                      CPluginRecordBlock record(3);
                      invoke->init_record(record.get(), 0);
                      record.Set(&QBEX_RECORD::wpt, QStringLiteral("U1"));
                      return invoke->add_record(record.get());
                  }),
              1);
    // No import database was chosen, so the record is looked up in "Default".
    EXPECT_EQ(Stored(QStringLiteral("Default"), QStringLiteral("U1")).cid, 0);
}

TEST_F(PluginCallbacksTest, BugListTextGivesOneRowPerBugFromTheLastEntryToTheFirst) {
    struct Case {
        const char* bugs;
        QStringList rows;
    };
    // The expected rows come out last entry first. Entries without a name are dropped ("TB1|",
    // "TB4"), as are empty entries. Empty fields are skipped ("TB3||Owl" gives name Owl) and
    // fields past the third are ignored. An empty text gives no rows.
    const Case cases[] = {
        {"TB1|Bear;TB2|Fox|https://x/2", {"TB2|Fox|https://x/2", "TB1|Bear|"}},
        {"TB1|;TB2|Fox", {"TB2|Fox|"}},
        {";;TB3||Owl|url|extra;", {"TB3|Owl|url"}},
        {"TB4", {}},
        {"", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bugs);
        const QString wpt = QStringLiteral("B%1").arg(++i);
        ASSERT_EQ(Run(kRoleImportRecords,
                      [&](const QString&, QBEX_INVOKE* invoke) {
                          CPluginRecordBlock record(2);
                          invoke->init_record(record.get(), 0);
                          record.Set(&QBEX_RECORD::wpt, wpt);
                          record.Set(&QBEX_RECORD::bugs, BugList(QString::fromLatin1(c.bugs)));
                          return invoke->add_record(record.get());
                      }),
                  1);
        EXPECT_EQ(BugRows(QStringLiteral("Default"), Stored(QStringLiteral("Default"), wpt).id),
                  c.rows);
    }
}

// In each case add_record must answer 0, show one Stop message and leave the database unchanged,
// while get_record still works whenever a database is open.
TEST_F(PluginCallbacksTest, AddRecordIsRefusedWithoutADatabaseAndInMarkWaypointOrConfiguration) {
    struct Case {
        const char* what;
        int role;
        const char* database;
    };
    const Case cases[] = {
        {"Mark Waypoint", kRoleMarkWaypoint, "Default"},
        {"Configuration", kRoleConfiguration, "Default"},
        {"no database", kRoleListCalculation, "./-"},
    };
    // This record is the only row the database may hold at the end.
    const quint32 id = AddStoredRecord(QStringLiteral("Default"), QStringLiteral("OLD"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Clear();
        settings->m_database = QString::fromLatin1(c.database);
        // Rewinding and re-queuing gives each case the same one-record queue for get_record.
        mgr->ResetQueue();
        mgr->QueueId(id);
        int32_t added = -1;
        int32_t fetched = -1;
        EXPECT_EQ(Run(c.role,
                      [&](const QString&, QBEX_INVOKE* invoke) {
                          CPluginRecordBlock record(3);
                          // newId 1 gives the record a waypoint ID, so a refusal cannot be caused
                          // by an empty one.
                          invoke->init_record(record.get(), 1);
                          added = invoke->add_record(record.get());
                          fetched = invoke->get_record(record.get());
                          return 1;
                      }),
                  1);
        EXPECT_EQ(added, 0);
        // With the "./-" name there is no database to read from, so get_record answers 0 as well.
        EXPECT_EQ(fetched, QLatin1String(c.database) == "Default" ? 1 : 0);
        EXPECT_EQ(ui.Texts(), QStringList{kSaveError});
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
        EXPECT_FALSE(mgr->TakeChanged());
    }
    EXPECT_EQ(Rows(QStringLiteral("Default"), QStringLiteral("select wpt from t_main")),
              QStringList{"OLD"});
}

// The queue holds three ids, the middle one deleted. Four get_record calls give WP3, 0 for the
// gap, WP1 and 0 at the end; after reset_records the walk starts again at WP3.
TEST_F(PluginCallbacksTest, GetRecordWalksTheQueueAndResetRewinds) {
    const quint32 first = AddStoredRecord(QStringLiteral("Default"), QStringLiteral("WP1"));
    const quint32 second = AddStoredRecord(QStringLiteral("Default"), QStringLiteral("WP2"));
    const quint32 third = AddStoredRecord(QStringLiteral("Default"), QStringLiteral("WP3"));
    CCacheDb* db = databases->OpenDb(QStringLiteral("Default"));
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->ReplaceBugsOf(third, BugList(QStringLiteral("TB1|Bear"))));
    ASSERT_TRUE(db->DeleteRecord(second, true));
    databases->ReleaseDb(db);
    for (const quint32 id : {third, second, first})
        mgr->QueueId(id);
    // Zeroed here so only the calls made inside this invocation are counted.
    ui.idleResets = 0;

    QStringList walk;
    EXPECT_EQ(Run(kRoleExportRecords,
                  [&](const QString&, QBEX_INVOKE* invoke) {
                      CPluginRecordBlock record(2);
                      // The expected walk shows the bugs field empty each time, so get_record
                      // overwrites this leftover text.
                      record.Set(&QBEX_RECORD::bugs, QStringLiteral("left over"));
                      auto next = [&] {
                          if (!invoke->get_record(record.get()))
                              return QStringLiteral("0");
                          return record.Get(&QBEX_RECORD::wpt) + u'/' +
                                 record.Get(&QBEX_RECORD::name) + u'/' +
                                 record.Get(&QBEX_RECORD::bugs);
                      };
                      for (int i = 0; i < 4; ++i)
                          walk.append(next());
                      invoke->reset_records();
                      walk.append(next());
                      // record_count still counts the deleted id: the expected 3 is the length of
                      // the queue, not of the records found.
                      return invoke->record_count;
                  }),
              3);
    // The deleted record leaves a gap: that call answers 0 although a record follows.
    EXPECT_EQ(walk,
              (QStringList{"WP3/Name of WP3/", "0", "WP1/Name of WP1/", "0", "WP3/Name of WP3/"}));
    // Five, as many as the get_record calls the script made.
    EXPECT_EQ(ui.idleResets, 5);
}

TEST_F(PluginCallbacksTest, EarlierStructureVersionsCrossOnlyTheirFields) {
    // Blocks of exactly the version's size: the sanitizer reports any byte touched past them.
    const quint32 id = AddStoredRecord(QStringLiteral("Default"), QStringLiteral("FULL"));
    // The queued FULL record is what get_record hands back after each rewind.
    mgr->QueueId(id);
    EXPECT_EQ(Run(kRoleExportRecords,
                  [&](const QString&, QBEX_INVOKE* invoke) {
                      for (const int version : {1, 2}) {
                          CPluginRecordBlock record(version);
                          // Each pass adds one new record from a block of that version, then reads
                          // FULL back into the same small block.
                          invoke->init_record(record.get(), 1);
                          EXPECT_TRUE(invoke->add_record(record.get()));
                          invoke->reset_records();
                          EXPECT_TRUE(invoke->get_record(record.get()));
                          EXPECT_EQ(record.Get(&QBEX_RECORD::wpt), QStringLiteral("FULL"));
                          // get_record keeps the block's own version, so the plug-in still sees
                          // the structure size it allocated.
                          EXPECT_EQ(record->version, version);
                      }
                      return 1;
                  }),
              1);
    // FULL plus one record added by each of the two passes.
    EXPECT_EQ(Rows(QStringLiteral("Default"), QStringLiteral("select count(*) from t_main")),
              QStringList{"3"});
}

// The first record brings an unknown type and an empty container; the second has an empty waypoint
// ID and type.
TEST_F(PluginCallbacksTest, NewCacheTypesJoinTheTypeList) {
    EXPECT_EQ(Run(kRoleImportRecords,
                  [](const QString&, QBEX_INVOKE* invoke) {
                      CPluginRecordBlock record(3);
                      invoke->init_record(record.get(), 0);
                      record.Set(&QBEX_RECORD::wpt, QStringLiteral("T1"));
                      record.Set(&QBEX_RECORD::rtype, QStringLiteral("Puzzle Box"));
                      record.Set(&QBEX_RECORD::cont, QString());
                      const int32_t first = invoke->add_record(record.get());
                      record.Set(&QBEX_RECORD::wpt, QString());
                      record.Set(&QBEX_RECORD::rtype, QString());
                      return first && invoke->add_record(record.get());
                  }),
              1);
    // The new type joins the application's type list as well as the stored row.
    EXPECT_TRUE(COptionList::CacheTypes().Contains(QStringLiteral("Puzzle Box")));
    // An empty container is stored as "Not chosen", an empty type as "Waypoint", and the empty
    // waypoint ID is replaced by a non-empty one.
    EXPECT_EQ(Rows(QStringLiteral("Default"),
                   QStringLiteral("select rtype, cont, wpt <> '' from t_main order by id")),
              (QStringList{"Puzzle Box|Not chosen|1", "Waypoint|Not chosen|1"}));
}

TEST_F(PluginCallbacksTest, LargeImportIsCommittedWhenThePluginReturns) {
    constexpr int kCount = 1200;
    EXPECT_EQ(Run(kRoleImportRecords,
                  [](const QString&, QBEX_INVOKE* invoke) {
                      CPluginRecordBlock record(3);
                      for (int i = 0; i < kCount; ++i) {
                          // newId 1 gives every record its own waypoint ID, so all 1200 are added
                          // and none merges.
                          invoke->init_record(record.get(), 1);
                          record->lat = 47.0 + i / 10000.0;
                          record->lon = 8.0;
                          if (!invoke->add_record(record.get()))
                              return 0;
                      }
                      return 1;
                  }),
              1);
    // A second connection to the file sees every record.
    CCacheDb other;
    ASSERT_TRUE(
        other.Open(databases->DbPath(QStringLiteral("Default")), QStringLiteral("Default")));
    EXPECT_EQ(other.CountRecords(), kCount);
    other.Close();
}

// Adds records with the waypoint IDs given, as an import plug-in does; returns how many the host
// refused.
int AddRecords(QBEX_INVOKE* invoke, const QStringList& wpts) {
    // Returns the number of refused records; the script's own return value stays the test's
    // choice.
    CPluginRecordBlock record(3);
    int refused = 0;
    for (const QString& wpt : wpts) {
        invoke->init_record(record.get(), 0);
        record.Set(&QBEX_RECORD::wpt, wpt);
        if (!invoke->add_record(record.get()))
            ++refused;
    }
    return refused;
}

TEST_F(PluginCallbacksTest, RefusedRecordsAreReportedOnceAndTheRestAreCounted) {
    CCacheDb* db = databases->OpenDb(QStringLiteral("Default"));
    ASSERT_TRUE(db);
    // The trigger aborts every insert whose waypoint ID starts with BAD, so of GC0, BAD1, GC2 and
    // so on up to BAD9, the five BAD records fail.
    ASSERT_TRUE(db->Execute(QStringLiteral("create trigger refuse before insert on t_main when "
                                           "new.wpt like 'BAD%' begin select "
                                           "raise(abort, 'refused'); end")));
    QStringList wpts;
    for (int i = 0; i < 10; ++i)
        wpts << QStringLiteral("%1%2").arg(i % 2 ? "BAD" : "GC").arg(i);
    // Two runs: the second meets the five GC records already stored, and must still refuse and
    // report the same way.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ui.Clear();
        int refused = -1;
        EXPECT_EQ(Run(kRoleImportRecords,
                      [&](const QString&, QBEX_INVOKE* invoke) {
                          refused = AddRecords(invoke, wpts);
                          return 1;
                      }),
                  1);
        EXPECT_EQ(refused, 5) << "the plug-in learns of every refused record";
        // SaveFailures reports the same five to the code that called Run.
        EXPECT_EQ(mgr->SaveFailures(), 5) << "and so does the invocation's caller";
        // Every invocation reports its first refused record, and only that one.
        EXPECT_EQ(ui.Texts(), QStringList({"Database error:\nrefused", kSaveError}));
    }
    EXPECT_EQ(db->CountRecords(), 5) << "the good records are stored (merged the second time)";
    databases->ReleaseDb(db);
}

TEST_F(PluginCallbacksTest, FailedLastCommitFailsTheInvocationAndIsReported) {
    CCacheDb* db = databases->OpenDb(QStringLiteral("Default"));
    ASSERT_TRUE(db);
    // A record "POISON" leaves a row behind that breaks a deferred foreign key, so the commit at
    // the end of the invocation fails although every single save succeeded.
    ASSERT_TRUE(db->Execute(QStringLiteral("create table guard(x integer references t_main(id) "
                                           "deferrable initially deferred)")));
    ASSERT_TRUE(db->Execute(QStringLiteral("create trigger poison after insert on t_main when "
                                           "new.wpt = 'POISON' begin insert into guard "
                                           "values(-1); end")));
    // Enforcement is set on this connection, which stays open across Run; the deferred check then
    // runs at the commit, after every insert has succeeded.
    ASSERT_TRUE(db->Execute(QStringLiteral("pragma foreign_keys=on")));
    ui.Clear();
    int refused = -1;
    EXPECT_EQ(Run(kRoleImportRecords,
                  [&](const QString&, QBEX_INVOKE* invoke) {
                      refused = AddRecords(invoke, {"GC1", "GC2", "POISON"});
                      return 1;
                  }),
              0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ui.Texts(),
              QStringList({"Database error:\nFOREIGN KEY constraint failed", kSaveError}));
    // Nothing stays: GC1 and GC2 go with the failed commit.
    EXPECT_EQ(db->CountRecords(), 0);
    // With the commit failed no saved record id is kept.
    EXPECT_EQ(mgr->GetSavedRecordId(), 0u);
    databases->ReleaseDb(db);
}

TEST_F(PluginCallbacksTest, ImportBesideAnotherWritingProgramMergesWhatTheOtherStored) {
    // Opening and releasing creates the database file for the other program before it starts.
    CCacheDb* db = databases->OpenDb(QStringLiteral("Default"));
    ASSERT_TRUE(db);
    databases->ReleaseDb(db);
    // Another program (a second import into the same file) is storing GC1 and commits it in a
    // moment; the import's record GC1 must wait for it and then merge into it, not be stored a
    // second time because the lookup ran before the other's commit.
    CLockHolder other;
    // The other program runs its insert in an immediate transaction on the same file; Errors
    // explains why Start failed.
    ASSERT_TRUE(
        other.Start(Path(QStringLiteral("DB_Files/Default")), QStringLiteral("immediate"), 1500,
                    {QStringLiteral("insert into t_main(wpt, name) values('GC1', 'theirs')")}))
        << other.Errors().toStdString();
    int refused = -1;
    int merged = 0;
    EXPECT_EQ(Run(kRoleImportRecords,
                  [&](const QString&, QBEX_INVOKE* invoke) {
                      CPluginRecordBlock record(3);
                      invoke->init_record(record.get(), 0);
                      record.Set(&QBEX_RECORD::wpt, QStringLiteral("GC1"));
                      record.Set(&QBEX_RECORD::name, QStringLiteral("mine"));
                      // The record GC1 must answer QBEX_MERGED, which is possible only if the
                      // lookup saw the other program's committed row.
                      merged = invoke->add_record(record.get()) == QBEX_MERGED ? 1 : 0;
                      refused = AddRecords(invoke, {QStringLiteral("GC2")});
                      return 1;
                  }),
              1);
    // Confirms that the other program did commit, so the rows below include its write.
    EXPECT_TRUE(other.WaitCommitted());
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(ui.messages.empty());
    // One GC1 row, holding the import's name, and GC2 added with an empty name: the other
    // program's row was merged into, not duplicated.
    EXPECT_EQ(
        Rows(QStringLiteral("Default"), QStringLiteral("select wpt, name from t_main order by id")),
        QStringList({QStringLiteral("GC1|mine"), QStringLiteral("GC2|")}));
}

} // namespace
