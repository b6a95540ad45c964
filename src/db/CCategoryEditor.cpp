/*
 * Tracks edits made in the category dialog: Add and Rename succeed only when the database accepts
 * them, and each success, and each confirmed delete, sets m_changed. Close calls SaveCategories
 * only when m_changed is set, so closing the dialog without changes writes nothing.
 */
#include "db/CCategoryEditor.h"

#include "db/CCacheDb.h"
#include "util/CUserInterface.h"

CCategoryEditor::CCategoryEditor(CCacheDb& db) : m_db(db) {}

QStringList CCategoryEditor::Names() const {
    QStringList names;
    m_db.GetCategoryNames(names, true);
    return names;
}

bool CCategoryEditor::CanAdd() const {
    // kMaxCategoryEntries is the limit; the count comes from the database each time, so adds made
    // in this dialog are counted.
    return m_db.CategoryCount() < kMaxCategoryEntries;
}

bool CCategoryEditor::Add(const QString& name) {
    if (!m_db.AddCategory(name)) {
        ShowWarning(QStringLiteral("Failed to add new category."));
        return false;
    }
    m_changed = true;
    return true;
}

bool CCategoryEditor::Rename(const QString& oldName, const QString& newName) {
    if (oldName == newName)
        return true;
    if (!m_db.RenameCategory(oldName, newName)) {
        ShowError(QStringLiteral("Failed to rename category."));
        return false;
    }
    m_changed = true;
    return true;
}

bool CCategoryEditor::AskAndDelete(const QString& name) {
    if (!AskYesNo(QStringLiteral("Delete selected category?")))
        return false;
    // The result of DeleteCategory is not checked: a confirmed delete always marks the categories
    // as changed.
    m_db.DeleteCategory(name);
    m_changed = true;
    return true;
}

bool CCategoryEditor::Close() {
    if (m_changed)
        m_db.SaveCategories();
    return m_changed;
}
