// qb_crash_driver: runs the record and travel bug operations that have no command of their own in
// quarrybook-cli through the core, as the program's windows run them, so that scripts/crash-test
// can kill them at any moment and inspect the files they leave behind.
//
//   qb_crash_driver fill --db NAME --count N
//       creates the database NAME and stores N records with extra fields, travel bugs and voice
//       notes on some of them (the same records for the same N)
//   qb_crash_driver move --from A --to B [--count N] [--category C]
//       moves the first N records of A (all by default) into the category C ("Unfiled") of B,
//       one CRecordMover run as the list's Move Records does it
//   qb_crash_driver bugs --db NAME [--limit N]
//       takes every travel bug of every record of NAME into the inventory, then drops the
//       inventory's bugs into the records again, two a record in turn, each through CBugTransfer
//       and the log editor as the Bugs page does it; --limit stops after N movements
//
// The home folder is $QUARRYBOOK_HOME. Progress goes to standard output, one line per finished
// step, so that a killed run shows how far it got. Exit status 0 on success, 1 when an operation
// failed, 2 on a usage error.

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CRecordMover.h"
#include "db/CWaypointBug.h"
#include "db/CWriteBatch.h"
#include "editors/CLogEditor.h"
#include "plugins/CCoreObjects.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "travelbugs/CBugRecord.h"
#include "travelbugs/CBugTransfer.h"
#include "util/CConsoleUserInterface.h"
#include "util/CVoiceNotes.h"
#include "util/HomeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void Say(const QString& text) {
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

int Fail(const QString& text) {
    std::fputs(qPrintable(QStringLiteral("qb_crash_driver: ") + text + u'\n'), stderr);
    return kExitFailure;
}

// "--name value" pairs after the command word.
bool ParseOptions(const QStringList& args, QMap<QString, QString>& options) {
    for (int i = 1; i < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")) || i + 1 >= args.size())
            return false;
        options.insert(args[i].mid(2), args[i + 1]);
    }
    return true;
}

// The program's global objects over the home folder, with the settings loaded and the travel
// bug inventory open, as the program has them while a window runs.
class CSession {
public:
    CSession() {
        CUserInterface::Install(&m_ui);
        m_core = std::make_unique<CCoreObjects>();
        m_core->Settings().LoadSettings();
        QDir().mkpath(CCacheDbManager::Global().Folder());
        m_inventoryOpen = CBugInventory::Global().Open(HomeFolderSlash());
    }
    ~CSession() {
        m_core.reset();
        CUserInterface::Install(nullptr);
    }
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    bool InventoryOpen() const { return m_inventoryOpen; }

private:
    CConsoleUserInterface m_ui;
    std::unique_ptr<CCoreObjects> m_core;
    bool m_inventoryOpen = false;
};

// A database held for the run through the manager, as the windows hold theirs.
class CHeldDb {
public:
    explicit CHeldDb(const QString& name) : m_db(CCacheDbManager::Global().OpenDb(name)) {}
    ~CHeldDb() {
        if (m_db)
            CCacheDbManager::Global().ReleaseDb(m_db);
    }
    CHeldDb(const CHeldDb&) = delete;
    CHeldDb& operator=(const CHeldDb&) = delete;
    CCacheDb* operator->() const { return m_db; }
    CCacheDb& operator*() const { return *m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    CCacheDb* m_db;
};

// Every record's id and category, in id order, as the list has them loaded.
std::vector<std::pair<quint32, quint16>> RecordIds(CCacheDb& db) {
    std::vector<std::pair<quint32, quint16>> ids;
    CDbStatement rows;
    if (db.Execute(QStringLiteral("select id, cid from t_main order by id"), rows)) {
        while (rows.Next() == CDbStatement::Step::Row)
            ids.emplace_back(quint32(rows.Int64(0)), quint16(rows.Int64(1)));
    }
    return ids;
}

int RunFill(const QMap<QString, QString>& options) {
    const QString name = options.value(QStringLiteral("db"));
    bool numeric = false;
    const int count = options.value(QStringLiteral("count")).toInt(&numeric);
    if (name.isEmpty() || !numeric || count < 0)
        return kExitUsage;
    CSession session;
    if (CCacheDbManager::Global().DbExists(name))
        return Fail(QStringLiteral("the database \"%1\" exists already").arg(name));
    CHeldDb db(name);
    if (!db)
        return Fail(QStringLiteral("cannot create the database \"%1\"").arg(name));

    CVoiceNotes& notes = CVoiceNotes::Global();
    CWriteBatch batch(*db);
    for (int i = 0; i < count; ++i) {
        CCacheRecord record;
        record.wpt = QStringLiteral("QB%1").arg(i, 5, 10, QLatin1Char('0'));
        record.name = QStringLiteral("Crash test cache %1").arg(i);
        record.rtype = QStringLiteral("Traditional Cache");
        record.owner = QStringLiteral("Owner %1").arg(i % 17);
        record.lat = 47.0 + i * 0.0001;
        record.lon = 8.0 + i * 0.0001;
        record.diff = QStringLiteral("2");
        record.terr = QStringLiteral("1.5");
        record.descr = QStringLiteral("Line %1 of a description that is long enough to matter. ")
                           .arg(i)
                           .repeated(12);
        record.hints = QStringLiteral("Haqre gur fgbar %1").arg(i);
        record.log_notes = i % 4 == 0 ? QStringLiteral("Noted %1").arg(i) : QString();
        if (i % 3 == 0)
            record.custom1 = QStringLiteral("user data %1").arg(i);
        if (i % 4 == 1)
            record.find_rat = QString::number(i % 100);
        if (!db->SaveRecord(record, true))
            return Fail(QStringLiteral("record %1 was not stored").arg(i));
        // Every other record lists one to three travel bugs, numbered uniquely.
        const int bugs = i % 2 == 0 ? 1 + (i / 2) % 3 : 0;
        for (int b = 0; b < bugs; ++b) {
            CWaypointBug bug;
            bug.wpt_id = record.id;
            bug.tb_num = QStringLiteral("TB%1-%2").arg(i).arg(b);
            bug.name = QStringLiteral("Bug %1 of cache %2").arg(b).arg(i);
            bug.serial = QString::number(100000 + i * 10 + b);
            bug.url = QStringLiteral("https://coord.info/TB%1-%2").arg(i).arg(b);
            bug.mission = QStringLiteral("Travel far, %1.").arg(i);
            if (!db->SaveBug(bug, true))
                return Fail(QStringLiteral("a bug of record %1 was not stored").arg(i));
        }
        if (i % 5 == 0) {
            notes.SetRecord(db->GetName(), record.id);
            QFile note(notes.NotePath());
            if (!note.open(QIODevice::WriteOnly) ||
                note.write(QByteArray("voice note of ") + record.wpt.toUtf8()) < 0)
                return Fail(QStringLiteral("the voice note of record %1 was not written").arg(i));
        }
    }
    if (!batch.Commit())
        return Fail(QStringLiteral("the records were not committed"));
    Say(QStringLiteral("stored %1").arg(db->CountRecords()));
    return kExitOk;
}

int RunMove(const QMap<QString, QString>& options) {
    const QString from = options.value(QStringLiteral("from"));
    const QString to = options.value(QStringLiteral("to"));
    const QString category = options.value(QStringLiteral("category"), kUnfiledCategory);
    bool numeric = true;
    const int count = options.value(QStringLiteral("count"), QStringLiteral("-1")).toInt(&numeric);
    if (from.isEmpty() || to.isEmpty() || !numeric)
        return kExitUsage;
    CSession session;
    CCacheDbManager& manager = CCacheDbManager::Global();
    if (!manager.DbExists(from))
        return Fail(QStringLiteral("no database named \"%1\"").arg(from));
    CHeldDb source(manager.ResolveName(from));
    CHeldDb target(manager.ResolveName(to));
    if (!source || !target)
        return Fail(QStringLiteral("cannot open the databases"));
    const quint16 cid = target->CategoryIdOf(category);
    if (target->CategoryNameOf(cid) != category)
        return Fail(QStringLiteral("\"%1\" has no category \"%2\"").arg(to, category));

    const auto ids = RecordIds(*source);
    const size_t n = count < 0 || size_t(count) > ids.size() ? ids.size() : size_t(count);
    bool ok = true;
    size_t moved = 0;
    {
        CRecordMover mover(*source, *target, cid);
        for (size_t i = 0; i < n && ok; ++i)
            ok = mover.Move(ids[i].first, ids[i].second);
        ok = mover.Finish() && ok;
        moved = mover.Moved().size();
    }
    Say(QStringLiteral("moved %1 of %2").arg(moved).arg(n));
    return ok ? kExitOk : Fail(QStringLiteral("the move failed"));
}

// The bugs of one record and the inventory, moved as the log editor's Bugs page moves them: the
// log editor open on the record, each movement noted in its log, the record stored on OK.
class CBugRun {
public:
    CBugRun(CCacheDb& db, int limit) : m_db(db), m_limit(limit) {}

    bool LimitReached() const { return m_limit >= 0 && m_moves >= m_limit; }
    int Moves() const { return m_moves; }

    // Grab: every bug listed for the record goes into the inventory.
    bool GrabAll(quint32 recordId) {
        CCacheRecord record;
        if (!m_db.LoadRecord(recordId, record))
            return false;
        std::vector<quint32> bugIds;
        if (!m_db.BeginBugScan(recordId))
            return false;
        CWaypointBug bug;
        while (m_db.NextBug(bug))
            bugIds.push_back(bug.id);
        m_db.EndScan();
        if (bugIds.empty())
            return true;
        CLogEditor editor(m_db, record, 0);
        editor.Begin();
        for (const quint32 bugId : bugIds) {
            if (LimitReached())
                break;
            if (!m_db.LoadBug(bugId, bug))
                return false;
            CBugRecord taken;
            if (CBugTransfer::TakeFromCache(m_db, bug, CBugInventory::Global(), taken) ==
                CBugTransfer::Outcome::Failed)
                return false;
            editor.NoteBugMoved(taken, true);
            ++m_moves;
            Say(QStringLiteral("took %1").arg(taken.tb_num));
        }
        return editor.StoreOnOk() == 1;
    }

    // Drop: up to `count` bugs of the inventory go into the record.
    bool Drop(quint32 recordId, int count) {
        CCacheRecord record;
        if (!m_db.LoadRecord(recordId, record))
            return false;
        CBugInventory& inventory = CBugInventory::Global();
        std::vector<quint32> chosen;
        if (!inventory.BeginList(true))
            return false;
        CBugRecord bug;
        while (int(chosen.size()) < count && inventory.NextBug(bug))
            chosen.push_back(bug.id);
        inventory.EndList();
        CLogEditor editor(m_db, record, 0);
        editor.Begin();
        for (const quint32 bugId : chosen) {
            if (LimitReached())
                break;
            if (!inventory.LoadBug(bugId, bug))
                return false;
            CWaypointBug placed;
            if (CBugTransfer::DropIntoCache(inventory, bug, m_db, recordId, placed) ==
                CBugTransfer::Outcome::Failed)
                return false;
            editor.NoteBugMoved(bug, false);
            ++m_moves;
            Say(QStringLiteral("dropped %1").arg(bug.tb_num));
        }
        return editor.StoreOnOk() == 1;
    }

private:
    CCacheDb& m_db;
    int m_limit;
    int m_moves = 0;
};

int RunBugs(const QMap<QString, QString>& options) {
    const QString name = options.value(QStringLiteral("db"));
    bool numeric = true;
    const int limit = options.value(QStringLiteral("limit"), QStringLiteral("-1")).toInt(&numeric);
    if (name.isEmpty() || !numeric)
        return kExitUsage;
    CSession session;
    if (!session.InventoryOpen())
        return Fail(QStringLiteral("cannot open the travel bug inventory"));
    CCacheDbManager& manager = CCacheDbManager::Global();
    if (!manager.DbExists(name))
        return Fail(QStringLiteral("no database named \"%1\"").arg(name));
    CHeldDb db(manager.ResolveName(name));
    if (!db)
        return Fail(QStringLiteral("cannot open the database \"%1\"").arg(name));

    const auto ids = RecordIds(*db);
    CBugRun run(*db, limit);
    for (const auto& [id, cid] : ids) {
        if (run.LimitReached())
            break;
        if (!run.GrabAll(id))
            return Fail(QStringLiteral("grabbing the bugs of record %1 failed").arg(id));
    }
    Say(QStringLiteral("grabbed %1").arg(run.Moves()));
    for (size_t i = 0; !ids.empty() && CBugInventory::Global().CountBugs() > 0; ++i) {
        if (run.LimitReached())
            break;
        const quint32 id = ids[i % ids.size()].first;
        if (!run.Drop(id, 2))
            return Fail(QStringLiteral("dropping bugs into record %1 failed").arg(id));
    }
    Say(QStringLiteral("moved %1 bugs").arg(run.Moves()));
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quarrybook"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    QMap<QString, QString> options;
    if (args.isEmpty() || !ParseOptions(args, options)) {
        std::fputs("usage: qb_crash_driver fill|move|bugs --option value ...\n", stderr);
        return kExitUsage;
    }
    int result = kExitUsage;
    if (args[0] == QLatin1String("fill"))
        result = RunFill(options);
    else if (args[0] == QLatin1String("move"))
        result = RunMove(options);
    else if (args[0] == QLatin1String("bugs"))
        result = RunBugs(options);
    if (result == kExitUsage)
        std::fputs("usage: qb_crash_driver fill|move|bugs --option value ... (see the source)\n",
                   stderr);
    return result;
}
