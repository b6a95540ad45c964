/*
 * Resolves names to existing record databases and holds one open handle taken from the global
 * database manager. Release gives that handle back, and it runs before every reopen and in the
 * destructor. Open checks the name first through ExistingName, so a missing name never reaches the
 * manager's OpenDb. OpenChosen adds the fallback to the current database, and it is the only path
 * that calls OpenDb for a name that may not exist, and then only for kDefaultName. FindRecord
 * searches the held handle and returns 0 when there is none.
 */
#include "cli/CCliDatabase.h"

#include "cli/CliOutput.h"
#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"

const QString CCliDatabase::kDefaultName = QStringLiteral("Default");

CCliDatabase::~CCliDatabase() {
    Release();
}

QString CCliDatabase::CurrentName() {
    const QString& name = CAppSettings::Global().m_database;
    // An empty setting means kDefaultName: a setting of "" gives "Default".
    return name.isEmpty() ? kDefaultName : name;
}

QString CCliDatabase::ExistingName(const QString& name) {
    const CCacheDbManager& databases = CCacheDbManager::Global();
    // A name that normalizes to empty is refused before the manager is asked whether it exists.
    if (CCacheDbManager::NormalizeName(name).isEmpty() || !databases.DbExists(name)) {
        // The command to copy, with the name quoted when the shell would split it.
        const QString argument = name.contains(u' ') ? u'"' + name + u'"' : name;
        Fail(QStringLiteral("Database \"%1\" does not exist; create it with: %2 create --db %3")
                 .arg(name, kCliName, argument));
        return QString();
    }
    // Open passes this manager spelling to OpenDb, not the text the user typed.
    return databases.ResolveName(name);
}

bool CCliDatabase::Open(const QString& name) {
    // Releasing first means a failed open leaves nothing held, not the previous database.
    Release();
    const QString existing = ExistingName(name);
    if (existing.isEmpty())
        return false;
    m_db = CCacheDbManager::Global().OpenDb(existing);
    if (!m_db) {
        Fail(QStringLiteral("cannot open the database \"%1\"").arg(existing));
        return false;
    }
    // The name comes from the opened database, not from the argument.
    m_name = m_db->GetName();
    return true;
}

bool CCliDatabase::OpenChosen(const QString& requested) {
    if (!requested.isEmpty())
        return Open(requested);
    const QString current = CurrentName();
    CCacheDbManager& databases = CCacheDbManager::Global();
    // The comparison ignores letter case, so a missing current "default" also takes the creating
    // path below. A missing "Work" goes to Open, which refuses it.
    if (current.compare(kDefaultName, Qt::CaseInsensitive) != 0 || databases.DbExists(current))
        return Open(current);
    // The program's start opens the current database through the manager, which makes a missing
    // "Default" with its tables and default categories; the tool makes it the same way.
    Release();
    // The database is opened under kDefaultName even when the setting spells it in another letter
    // case.
    m_db = databases.OpenDb(kDefaultName);
    if (!m_db) {
        Fail(QStringLiteral("cannot create the database \"%1\"").arg(kDefaultName));
        return false;
    }
    m_name = m_db->GetName();
    return true;
}

void CCliDatabase::Release() {
    if (m_db)
        CCacheDbManager::Global().ReleaseDb(m_db);
    m_db = nullptr;
    m_name.clear();
}

quint32 CCliDatabase::FindRecord(const QString& wpt) const {
    if (!m_db)
        return 0;
    // The exact lookup comes first because the fallback loads every summary of the database.
    if (const quint32 id = m_db->FindRecordByWaypoint(wpt); id != 0)
        return id;
    CRecordList list;
    list.SetDatabase(m_db);
    list.LoadSummaries();
    // Records "gc1" then "GC1" searched for "Gc1": the backward scan hits "GC1" first and returns
    // its id.
    for (int i = list.LoadedCount() - 1; i >= 0; --i) {
        const CRecordSummary* summary = list.LoadedAt(i);
        if (summary->wpt.compare(wpt, Qt::CaseInsensitive) == 0)
            return summary->id;
    }
    return 0;
}
