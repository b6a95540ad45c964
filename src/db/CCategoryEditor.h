#pragma once

#include <QString>
#include <QStringList>

class CCacheDb;

// The rules of "Edit Categories" on one database: the names shown, New, Rename and Delete with
// their refusals and messages, and one write of the categories when the dialog closes, only when
// something changed.
class CCategoryEditor {
public:
    explicit CCategoryEditor(CCacheDb& db);

    // The named categories, without "Unfiled", in alphabetical order.
    QStringList Names() const;
    // Whether another category fits (at most 31 named ones).
    bool CanAdd() const;

    // Adds a category; on refusal "Failed to add new category." is shown and false returned.
    bool Add(const QString& name);
    // Renames a category; an unchanged name does nothing and succeeds. On refusal "Failed to
    // rename category." is shown and false returned.
    bool Rename(const QString& oldName, const QString& newName);
    // Asks "Delete selected category?"; on Yes deletes it and returns true.
    bool AskAndDelete(const QString& name);

    // The dialog closes (by OK or Cancel alike): the categories are written when anything
    // changed. Returns whether anything changed.
    bool Close();
    bool Changed() const { return m_changed; }

private:
    CCacheDb& m_db;
    bool m_changed = false;
};
