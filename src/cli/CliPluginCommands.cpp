// The import and export commands: an import plug-in (role 7) or an export plug-in (role 5) run
// through the plug-in manager, with the files handed over in QUARRYBOOK_FILES.

#include "cli/CCliDatabase.h"
#include "cli/CCliListView.h"
#include "cli/CCliParser.h"
#include "cli/CCliPluginDialogs.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "db/CCacheDb.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {

// The environment variable through which the files reach the plug-in, one path per line.
const char* const kFilesVariable = "QUARRYBOOK_FILES";

// Runs a plug-in invocation with the files in QUARRYBOOK_FILES and the tool's dialogs; the
// variable and the dialogs are gone again afterwards.
qint32 InvokeWithFiles(int role, const QStringList& files, CCliPluginDialogs& dialogs) {
    // Whether the variable was set is kept apart from its value, so a variable that was set but
    // empty is restored as empty rather than removed.
    const bool hadFiles = qEnvironmentVariableIsSet(kFilesVariable);
    const QByteArray previous = qgetenv(kFilesVariable);
    // The paths are joined with line breaks and encoded in the local 8-bit encoding; two files
    // give their two paths on two lines.
    qputenv(kFilesVariable, files.join(u'\n').toLocal8Bit());
    CPluginMgr& plugins = CPluginMgr::Global();
    // The dialogs are registered only around the one Invoke call and cleared right after, before
    // the caller's dialogs object can go out of scope.
    plugins.SetDialogs(&dialogs);
    const qint32 result = plugins.Invoke(role);
    plugins.SetDialogs(nullptr);
    // The previous state is put back whatever the plug-in returned.
    if (hadFiles)
        qputenv(kFilesVariable, previous);
    else
        qunsetenv(kFilesVariable);
    return result;
}

// The routing category names of an import that the database lacks; such records are filed as
// "Unfiled".
QStringList MissingRoutingCategories(const CCacheDb& db) {
    const CAppSettings& s = CAppSettings::Global();
    QStringList missing;
    // The four import category names are checked. Unfiled is never reported, and a name whose
    // CategoryIdOf is 0 counts as missing. A name shared by two settings, such as the same name
    // for owned and found, is listed once.
    for (const QString& name :
         {s.m_impCateg, s.m_impCategOwned, s.m_impCategFound, s.m_impCategExtra}) {
        if (name != kUnfiledCategory && db.CategoryIdOf(name) == 0 && !missing.contains(name))
            missing << name;
    }
    return missing;
}

// The list's Export Records: every record in view with coordinates, in list order, handed to the
// plug-in with the database and category the list shows. Returns the plug-in's result; the
// records handed over stay in the plug-in manager's queue.
qint32 ExportView(CCliListView& view, const QString& dbName, const QString& plugin,
                  const QString& file, const QString& maxCount) {
    CPluginMgr& plugins = CPluginMgr::Global();
    // The queue is emptied first so that records from an earlier invocation are not handed over
    // again. Then each visible summary is queued in list order.
    plugins.ResetQueue();
    for (CRecordSummary* summary : view.List().Visible())
        plugins.QueueSummary(*summary);
    plugins.SetListCategory(view.List().CategoryId());
    // m_database in the global settings is overwritten with dbName and not restored here.
    CAppSettings::Global().m_database = dbName;

    CCliPluginDialogs dialogs;
    // The selection names the plug-in and the record limit, with an empty maxCount meaning no
    // limit, in place of the choices a dialog would ask for.
    dialogs.SetSelection(kRoleExportRecords, plugin, maxCount);
    const qint32 result = InvokeWithFiles(kRoleExportRecords, {file}, dialogs);
    // TakeChanged runs after the plug-in, while the queue stays filled so callers can count it
    // through Queue().
    plugins.TakeChanged();
    return result;
}

} // namespace

int RunImportCommand(const QStringList& arguments) {
    CCliParser parser(
        QStringLiteral("import"), CommandSummary(QStringLiteral("import")),
        QStringLiteral("Records whose waypoint ID is in the database already are merged into "
                       "it: the user's log and the found and bookmark marks are kept. New records "
                       "are filed into the import categories (the default category, and those "
                       "for owned, found and extra records) that the program stores."));
    parser.AddDbOption();
    parser.AddValueOption(QStringLiteral("plugin"),
                          QStringLiteral("The import plug-in (default: the one the program used "
                                         "last, or the only one)."),
                          QStringLiteral("NAME"));
    parser.AddFlag(QStringLiteral("no-merge"),
                   QStringLiteral("Add every record as a new record, even when its waypoint ID "
                                  "is in the database."));
    parser.AddFlag(QStringLiteral("override-category"),
                   QStringLiteral("File merged records into the import categories too."));
    parser.AddValueOption(QStringLiteral("category"),
                          QStringLiteral("The default category of imported records."),
                          QStringLiteral("NAME"));
    parser.AddArgument(QStringLiteral("FILE"), QStringLiteral("The files to import."),
                       QStringLiteral("FILE..."));
    // One or more files are taken, as FILE... says.
    if (const int parsed = parser.Parse(arguments, 1, -1); parsed != CCliParser::kRun)
        return parsed;
    const QString dbName = parser.DbChoice();

    QStringList files;
    for (const QString& file : parser.Arguments()) {
        // Every file is checked before the session starts, and the first unreadable one ends the
        // run with no import at all. The absolute path is kept so the list in the variable does
        // not depend on the working directory.
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return Fail(QStringLiteral("cannot read the file \"%1\"").arg(file));
        files << info.absoluteFilePath();
    }

    CCliSession session(parser.AnswerYes());
    CCliDatabase db;
    if (!db.OpenChosen(dbName))
        return kExitFailure;
    const QString category = parser.Value(QStringLiteral("category"));
    // An empty --category means none was given, and Unfiled is accepted without a lookup. Any
    // other name must already exist, checked before a plug-in is chosen.
    if (!category.isEmpty() && category != kUnfiledCategory && db->CategoryIdOf(category) == 0)
        return Fail(
            QStringLiteral("the database \"%1\" has no category \"%2\"").arg(db.Name(), category));
    // An empty --plugin leaves the choice to ChoosePlugin. An empty result ends the run with the
    // failure code.
    const QString plugin = CCliPluginDialogs::ChoosePlugin(
        kRoleImportRecords, parser.Value(QStringLiteral("plugin")), QStringLiteral("import"));
    if (plugin.isEmpty())
        return kExitFailure;

    CCliPluginDialogs dialogs;
    CCliPluginDialogs::ImportChoices choices;
    choices.plugin = plugin;
    choices.database = db.Name();
    // Merging is on unless --no-merge is given.
    choices.merge = !parser.IsSet(QStringLiteral("no-merge"));
    choices.overrideCategory = parser.IsSet(QStringLiteral("override-category"));
    choices.defaultCategory = category;
    dialogs.SetImportChoices(choices);

    // The record counts before and after give the number of new records: 120 before and 135 after
    // print "15 new". Merged records add nothing to the count.
    const int before = db->CountRecords();
    CPluginMgr& plugins = CPluginMgr::Global();
    plugins.ResetQueue();
    const qint32 result = InvokeWithFiles(kRoleImportRecords, files, dialogs);
    plugins.TakeChanged();
    // Missing routing categories are checked after the import and reported only as notes on
    // standard error. They do not change the exit code.
    for (const QString& name : MissingRoutingCategories(*db.Get()))
        PrintErr(QStringLiteral("note: the database has no category \"%1\"; records routed "
                                "there were filed as \"Unfiled\"\n")
                     .arg(name));
    const int after = db->CountRecords();

    // The summary is printed even when the plug-in failed or records were refused, so the counts
    // appear before the failure message.
    PrintOut(QStringLiteral("Imported %1 file(s) into \"%2\" with \"%3\": %4 records before, %5 "
                            "after (%6 new).\n")
                 .arg(files.size())
                 .arg(db.Name(), plugin)
                 .arg(before)
                 .arg(after)
                 .arg(after - before));
    // A result of 0 from the plug-in is failure. The save-failure check comes only after it.
    if (result == 0)
        return Fail(QStringLiteral("the import plug-in \"%1\" reported a failure").arg(plugin));
    // The plug-in may go on after records were refused (a locked or full database); the import
    // is then incomplete, whatever the plug-in answers.
    if (plugins.SaveFailures() > 0)
        return Fail(QStringLiteral("%1 record(s) could not be stored in \"%2\"")
                        .arg(plugins.SaveFailures())
                        .arg(db.Name()));
    return kExitOk;
}

int RunExportCommand(const QStringList& arguments) {
    CCliParser parser(
        QStringLiteral("export"), CommandSummary(QStringLiteral("export")),
        QStringLiteral("The plug-in gets the records in view that have coordinates, in list "
                       "order, as the list's Export Records command hands them over. Without "
                       "options the view is the one the program stores; the options change it "
                       "for this run only."));
    parser.AddDbOption();
    parser.AddValueOption(QStringLiteral("plugin"),
                          QStringLiteral("The export plug-in (default: the one the program used "
                                         "last, or the only one)."),
                          QStringLiteral("NAME"));
    parser.AddValueOption(QStringLiteral("max"),
                          QStringLiteral("Hand over at most N records (default: no limit)."),
                          QStringLiteral("N"));
    parser.AddValueOption(QStringLiteral("category"),
                          QStringLiteral("The category in view (default: All)."),
                          QStringLiteral("NAME"));
    CCliListView::AddOptions(parser);
    parser.AddArgument(QStringLiteral("FILE"), QStringLiteral("The file to write."),
                       QStringLiteral("FILE"));
    if (const int parsed = parser.Parse(arguments, 1, 1); parsed != CCliParser::kRun)
        return parsed;
    const QString maxCount = parser.Value(QStringLiteral("max"));
    // An empty --max means no limit and passes. Otherwise toUInt must accept the whole text, so
    // "abc" is refused, and a leading plus such as "+5" is refused explicitly.
    bool maxIsNumber = true;
    if (!maxCount.isEmpty())
        maxCount.toUInt(&maxIsNumber);
    if (!maxIsNumber || maxCount.startsWith(u'+'))
        return parser.UsageError(QStringLiteral("--max needs a count, not \"%1\"").arg(maxCount));
    QString error;
    // As in the list command, the view options are tried on scratch settings first, so a wrong
    // option is a usage error before the session starts.
    if (CAppSettings scratch; !CCliListView::ApplyOptions(parser, scratch, error))
        return parser.UsageError(error);
    // The absolute path is taken before the session, so the plug-in gets a path independent of the
    // working directory.
    const QString file = QFileInfo(parser.Arguments().first()).absoluteFilePath();

    CCliSession session(parser.AnswerYes());
    // Applied to the global settings again, now without checking, since the scratch run accepted
    // them.
    CCliListView::ApplyOptions(parser, CAppSettings::Global(), error);
    CCliDatabase db;
    CCliListView view;
    if (!view.LoadChosen(db, parser))
        return kExitFailure;
    const QString plugin = CCliPluginDialogs::ChoosePlugin(
        kRoleExportRecords, parser.Value(QStringLiteral("plugin")), QStringLiteral("export"));
    if (plugin.isEmpty())
        return kExitFailure;

    // After ExportView the manager's queue still holds the records handed over, which the message
    // below counts.
    const qint32 result = ExportView(view, db.Name(), plugin, file, maxCount);
    CPluginMgr& plugins = CPluginMgr::Global();
    if (result == 0)
        return Fail(QStringLiteral("the export plug-in \"%1\" reported a failure").arg(plugin));
    // The first count is the queue's size after the plug-in, the second all records in view. For
    // example, 35 queued out of 40 visible prints "Exported 35 of 40".
    PrintOut(QStringLiteral("Exported %1 of %2 records in view to \"%3\" with \"%4\".\n")
                 .arg(qsizetype(plugins.Queue().size()))
                 .arg(view.List().VisibleCount())
                 .arg(file, plugin));
    return kExitOk;
}

int RunFieldNotesCommand(const QStringList& arguments) {
    // The plug-in is requested by this fixed name, so ChoosePlugin gets no user choice here.
    const QString pluginName = QStringLiteral("Field Notes Export");
    CCliParser parser(
        QStringLiteral("fieldnotes"), CommandSummary(QStringLiteral("fieldnotes")),
        QStringLiteral("Runs the export plug-in \"Field Notes Export\" as the list's Export "
                       "Records runs it, on a view of every record with a log of the user (the "
                       "stored filters are left aside for this run; the stored sort order "
                       "stays). As with every export, records without coordinates are not "
                       "handed over; the plug-in writes the logs that have a time (the end time, "
                       "else the start time) and says how many it left out."));
    parser.AddDbOption();
    parser.AddValueOption(QStringLiteral("category"),
                          QStringLiteral("Only the logged records of this category (default: "
                                         "All)."),
                          QStringLiteral("NAME"));
    parser.AddJsonFlag(QStringLiteral("a summary: database, file, plugin, logged (records with "
                                      "a log in view), handedOver (those with coordinates) and "
                                      "written (the logs the plug-in wrote)"));
    parser.AddArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The field notes file to write (UTF-16 with a byte order mark)."),
        QStringLiteral("FILE"));
    if (const int parsed = parser.Parse(arguments, 1, 1); parsed != CCliParser::kRun)
        return parsed;
    const QString file = QFileInfo(parser.Arguments().first()).absoluteFilePath();

    CCliSession session(parser.AnswerYes());
    // ShowLoggedOnly changes the global settings before LoadChosen, so the loaded view is built on
    // them. This command offers no view options of its own.
    CCliListView::ShowLoggedOnly(CAppSettings::Global());
    CCliDatabase db;
    CCliListView view;
    if (!view.LoadChosen(db, parser))
        return kExitFailure;
    const QString plugin =
        CCliPluginDialogs::ChoosePlugin(kRoleExportRecords, pluginName, QStringLiteral("export"));
    if (plugin.isEmpty())
        return kExitFailure;

    // No --max is passed, so no limit applies. The plug-in's result is read as the number of logs
    // written.
    const qint32 written = ExportView(view, db.Name(), plugin, file, QString());
    // Zero counts as failure here, not only negative results, so a run that writes no field note
    // exits with the failure code.
    if (written <= 0)
        return Fail(QStringLiteral("no field notes were written to \"%1\"").arg(file));
    // logged counts the whole view and handedOver the queue after the plug-in ran. Both are
    // reported next to written.
    const qsizetype logged = view.List().VisibleCount();
    const qsizetype handedOver = qsizetype(CPluginMgr::Global().Queue().size());
    if (parser.Json()) {
        PrintJson(QJsonObject{{QStringLiteral("database"), db.Name()},
                              {QStringLiteral("file"), file},
                              {QStringLiteral("plugin"), plugin},
                              {QStringLiteral("logged"), qint64(logged)},
                              {QStringLiteral("handedOver"), qint64(handedOver)},
                              {QStringLiteral("written"), qint64(written)}});
        return kExitOk;
    }
    PrintOut(QStringLiteral("Wrote %1 field notes to \"%2\": %3 records with a log in \"%4\", %5 "
                            "of them with coordinates.\n")
                 .arg(written)
                 .arg(file)
                 .arg(logged)
                 .arg(db.Name())
                 .arg(handedOver));
    return kExitOk;
}
