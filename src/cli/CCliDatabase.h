#pragma once

#include <QString>

class CCacheDb;

// One hold on an existing record database, shared through the database manager and released
// when the object goes. Unlike the manager's OpenDb, opening never creates a database: a name
// the user mistyped must not leave an empty database behind. The one exception is the program's
// own "Default" database when it is the current one: the program makes it at its first start, and
// so does the tool (OpenChosen).
class CCliDatabase {
public:
    // The database the program falls back to, and the one its first start makes.
    static const QString kDefaultName;

    CCliDatabase() = default;
    ~CCliDatabase();
    CCliDatabase(const CCliDatabase&) = delete;
    CCliDatabase& operator=(const CCliDatabase&) = delete;

    // Opens the database of that name. False, after a message on standard error that says how
    // to create it, when there is no such database, or when it cannot be opened.
    bool Open(const QString& name);
    // Opens the database a command works on: `requested` (the value of "--db") when given,
    // otherwise the program's current database (the setting "Database", else "Default"). The
    // current database "Default" is created when it is missing, as the program's start does;
    // every other missing database is refused as by Open.
    bool OpenChosen(const QString& requested);
    void Release();

    CCacheDb* Get() const { return m_db; }
    CCacheDb* operator->() const { return m_db; }
    // The name the database is known by (letter case as on disk).
    const QString& Name() const { return m_name; }

    // The id of the record with that waypoint ID: the exact match first, then, as a record link
    // finds it, the last record whose waypoint ID matches without regard to letter case. 0 for
    // none.
    quint32 FindRecord(const QString& wpt) const;

    // The program's current database: the setting "Database", else "Default".
    static QString CurrentName();
    // The existing database of that name as the manager knows it; empty, after a message on
    // standard error that says how to create it, when there is none.
    static QString ExistingName(const QString& name);

private:
    CCacheDb* m_db = nullptr;
    QString m_name;
};
