// The commands on the set of databases: dbs, count, create.

#include "cli/CCliDatabase.h"
#include "cli/CCliParser.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"

// Takes no positional arguments (0 to 0). Any result of Parse other than kRun is returned as the
// exit code at once, before a session exists.
int RunDbsCommand(const QStringList& arguments) {
    CCliParser parser(QStringLiteral("dbs"), CommandSummary(QStringLiteral("dbs")),
                      QStringLiteral("One name a line, sorted."));
    if (const int parsed = parser.Parse(arguments, 0, 0); parsed != CCliParser::kRun)
        return parsed;

    CCliSession session(parser.AnswerYes());
    QStringList names;
    // The names are printed in the order ListDbs leaves them, one per line. With no databases
    // nothing is printed and the exit code is still kExitOk.
    CCacheDbManager::Global().ListDbs(names);
    for (const QString& name : names)
        PrintOut(name + u'\n');
    return kExitOk;
}

int RunCountCommand(const QStringList& arguments) {
    CCliParser parser(QStringLiteral("count"), CommandSummary(QStringLiteral("count")));
    parser.AddDbOption();
    if (const int parsed = parser.Parse(arguments, 0, 0); parsed != CCliParser::kRun)
        return parsed;
    const QString dbName = parser.DbChoice();

    CCliSession session(parser.AnswerYes());
    CCliDatabase db;
    if (!db.OpenChosen(dbName))
        return kExitFailure;
    // A negative count is the failure signal. Zero is a valid count for an empty database and is
    // printed.
    const int count = db->CountRecords();
    if (count < 0)
        return Fail(QStringLiteral("cannot count the records of \"%1\"").arg(db.Name()));
    PrintOut(QString::number(count) + u'\n');
    return kExitOk;
}

int RunCreateCommand(const QStringList& arguments) {
    CCliParser parser(QStringLiteral("create"), CommandSummary(QStringLiteral("create")),
                      QStringLiteral("The database gets the default categories. Its name loses "
                                     "every \"\\\", \"/\", \".\" and \"-\"."));
    parser.AddValueOption(QStringLiteral("db"), QStringLiteral("The name of the new database."),
                          QStringLiteral("NAME"));
    if (const int parsed = parser.Parse(arguments, 0, 0); parsed != CCliParser::kRun)
        return parsed;
    const QString dbName = parser.Required(QStringLiteral("db"));
    // An empty result from Required ends the run with the usage exit code, before any database is
    // touched.
    if (dbName.isEmpty())
        return kExitUsage;
    if (CCacheDbManager::NormalizeName(dbName).isEmpty())
        return parser.UsageError(QStringLiteral("\"%1\" is no database name").arg(dbName));

    CCliSession session(parser.AnswerYes());
    CCacheDbManager& databases = CCacheDbManager::Global();
    // The existence check takes the typed name, while the message shows the name ResolveName gives
    // for it.
    if (databases.DbExists(dbName))
        return Fail(QStringLiteral("a database named \"%1\" exists already")
                        .arg(databases.ResolveName(dbName)));
    CCacheDb* db = databases.OpenDb(databases.ResolveName(dbName));
    if (!db)
        return Fail(QStringLiteral("cannot create the database \"%1\"").arg(dbName));
    // The printed name is the one the new database reports, which can differ from the typed one
    // after normalizing. The database is released only after GetName has been read.
    PrintOut(db->GetName() + u'\n');
    databases.ReleaseDb(db);
    return kExitOk;
}
