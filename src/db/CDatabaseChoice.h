#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules of "Select Database" and "Move Records" that need no window: creating, renaming and
// deleting databases with their refusals and messages, storing the choice, and the category
// picker of a target database.
class CDatabaseChoice {
public:
    // The databases of the folder, in alphabetical order.
    static QStringList Names();

    // "New": refuses a name that already exists (ignoring letter case) with "That database
    // already exists."; otherwise creates the database with its tables and default categories.
    // A name that names no file ("..", "/") fails with "Error creating new database.".
    static bool Create(const QString& name);
    // "Rename": an unchanged name does nothing and succeeds; a new name that exists is refused
    // with "That database already exists."; a failed rename says "Error renaming database.".
    static bool Rename(const QString& oldName, const QString& newName);
    // "Delete": asks "Delete selected database?"; on Yes deletes it (with its voice notes); a
    // failure says "Error deleting database.". True when it was deleted.
    static bool AskAndDelete(const QString& name);
    // OK: stores the check boxes, makes the selected database current ("Default" when none is
    // selected), clears the list filters when asked to, and saves the settings.
    static void Confirm(const QString& selected, bool clearFilters, bool selectOnStartup);

    // The categories a record can be moved to in a database: its category names and "Unfiled",
    // as the category pickers show them. False (and `out` untouched) when it cannot be opened.
    static bool CategoryNames(const QString& dbName, QStringList& out);
    // The name of category `cid` in a database ("All" counts as "Unfiled"); "Unfiled" when the
    // database cannot be opened.
    static QString CategoryName(const QString& dbName, quint16 cid);
    // The id of a category name in a database; false when the database cannot be opened.
    static bool CategoryId(const QString& dbName, const QString& name, quint16& cid);
    // The count field of "Move Records": its digits, or -1 when it is empty.
    static int ParseCount(const QString& text);
};
