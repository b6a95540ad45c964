/*
 * Implements the database dialog actions: each action checks the name first, calls
 * CCacheDbManager, and shows a message when the step fails. CDbHold opens a database through the
 * manager for a single call and releases it when it goes out of scope, so the category lookups
 * leave nothing open. Confirm writes the choices to CAppSettings and saves them.
 */
#include "db/CDatabaseChoice.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "settings/CAppSettings.h"
#include "util/CUserInterface.h"

#include <algorithm>

namespace {

const QString kExists = QStringLiteral("That database already exists.");

// Holds a database open for the length of one question.
class CDbHold {
public:
    explicit CDbHold(const QString& name) : m_db(CCacheDbManager::Global().OpenDb(name)) {}
    // Releases only a database that OpenDb actually returned; copying is deleted so no two holders
    // release the same one.
    ~CDbHold() {
        if (m_db)
            CCacheDbManager::Global().ReleaseDb(m_db);
    }
    CDbHold(const CDbHold&) = delete;
    CDbHold& operator=(const CDbHold&) = delete;
    CCacheDb* operator->() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    CCacheDb* m_db;
};

} // namespace

QStringList CDatabaseChoice::Names() {
    QStringList names;
    CCacheDbManager::Global().ListDbs(names);
    // The stable sort ignores letter case, so names that differ only in case keep the order
    // ListDbs gave them.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

bool CDatabaseChoice::Create(const QString& name) {
    CCacheDbManager& manager = CCacheDbManager::Global();
    if (manager.DbExists(name)) {
        ShowError(kExists);
        return false;
    }
    // The temporary CDbHold opens the database and releases it again at the end of this
    // expression; a non-null result from OpenDb counts as success.
    if (CCacheDbManager::NormalizeName(name).isEmpty() || !CDbHold(name)) {
        ShowError(QStringLiteral("Error creating new database."));
        return false;
    }
    return true;
}

bool CDatabaseChoice::Rename(const QString& oldName, const QString& newName) {
    if (oldName == newName)
        return true;
    CCacheDbManager& manager = CCacheDbManager::Global();
    if (manager.DbExists(newName)) {
        ShowError(kExists);
        return false;
    }
    if (CCacheDbManager::NormalizeName(newName).isEmpty() || !manager.RenameDb(oldName, newName)) {
        ShowError(QStringLiteral("Error renaming database."));
        return false;
    }
    return true;
}

bool CDatabaseChoice::AskAndDelete(const QString& name) {
    if (!AskYesNo(QStringLiteral("Delete selected database?")))
        return false;
    if (!CCacheDbManager::Global().DeleteDb(name)) {
        ShowError(QStringLiteral("Error deleting database."));
        return false;
    }
    return true;
}

void CDatabaseChoice::Confirm(const QString& selected, bool clearFilters, bool selectOnStartup) {
    CAppSettings& settings = CAppSettings::Global();
    settings.m_dbChangeClearFilter = clearFilters ? 1 : 0;
    // The setting is stored inverted: a checked "select on startup" stores 0.
    settings.m_autoOpenDb = selectOnStartup ? 0 : 1;
    settings.m_database = selected.isEmpty() ? QStringLiteral("Default") : selected;
    if (clearFilters)
        settings.ClearFilters();
    settings.SaveSettings();
}

bool CDatabaseChoice::CategoryNames(const QString& dbName, QStringList& out) {
    CDbHold db(dbName);
    if (!db)
        return false;
    QStringList names;
    db->GetCategoryNames(names, false);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    out = names;
    return true;
}

QString CDatabaseChoice::CategoryName(const QString& dbName, quint16 cid) {
    // "All" is not a stored category, so it is looked up as category 0.
    if (cid == kAllCategoryId)
        cid = 0;
    CDbHold db(dbName);
    return db ? db->CategoryNameOf(cid) : kUnfiledCategory;
}

bool CDatabaseChoice::CategoryId(const QString& dbName, const QString& name, quint16& cid) {
    CDbHold db(dbName);
    if (!db)
        return false;
    cid = db->CategoryIdOf(name);
    return true;
}

int CDatabaseChoice::ParseCount(const QString& text) {
    bool ok = false;
    // Surrounding spaces are ignored: " 12 " gives 12, while "" or "abc" fails toInt and gives -1.
    const int count = text.trimmed().toInt(&ok);
    return ok ? count : -1;
}
