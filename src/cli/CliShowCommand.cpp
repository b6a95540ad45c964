// The show command: the HTML page of one record, as the record view builds it.

#include "cli/CCliDatabase.h"
#include "cli/CCliParser.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "plugins/CPluginMgr.h"
#include "recordview/CRecPageGenerator.h"
#include "util/CVoiceNotes.h"

#include <QJsonObject>

// The page HTML comes from the same generator the record view uses, with the plug-in links, voice
// note query and related section set up first, then printed raw or wrapped in a JSON object.
int RunShowCommand(const QStringList& arguments) {
    CCliParser parser(QStringLiteral("show"), CommandSummary(QStringLiteral("show")),
                      QStringLiteral("Pages: main, hints, log<N>, images, image<N>, each "
                                     "optionally followed by #anchor."));
    parser.AddDbOption();
    parser.AddValueOption(QStringLiteral("page"), QStringLiteral("The page (default: main)."),
                          QStringLiteral("NAME"));
    parser.AddJsonFlag(QStringLiteral("the record's database, id, waypoint ID, name, page and "
                                      "page HTML"));
    parser.AddArgument(QStringLiteral("WAYPOINT"), QStringLiteral("The record's waypoint ID."),
                       QStringLiteral("WAYPOINT"));
    // Any result other than kRun ends the command at once, with that result as its exit code.
    if (const int parsed = parser.Parse(arguments, 1, 1); parsed != CCliParser::kRun)
        return parsed;
    const QString dbName = parser.DbChoice();
    const QString wpt = parser.Arguments().first();
    // The page name is passed unchanged to PageHtml, so a value such as "log2#top" keeps its
    // anchor.
    const QString page = parser.IsSet(QStringLiteral("page")) ? parser.Value(QStringLiteral("page"))
                                                              : QStringLiteral("main");

    CCliSession session(parser.AnswerYes());
    CCliDatabase db;
    if (!db.OpenChosen(dbName))
        return kExitFailure;
    const quint32 id = db.FindRecord(wpt);
    CCacheRecord record;
    // A zero id and a failed load give the same message, naming the waypoint ID as typed and the
    // opened database.
    if (id == 0 || !db->LoadRecord(id, record))
        return Fail(QStringLiteral("no record \"%1\" in the database \"%2\"").arg(wpt, db.Name()));

    // The page as the record view opens it: the plug-ins' links, the voice note, the related
    // waypoints.
    CRecPageGenerator generator(record, db.Get());
    QStringList hyperlinks;
    CPluginMgr::Global().GetHyperlinks(record, hyperlinks);
    generator.SetHyperlinks(hyperlinks);
    CVoiceNotes& voiceNotes = CVoiceNotes::Global();
    // The record must be set before the page is built, because the query below asks the global
    // voice notes object about whichever record it holds. The lambda captures a reference to a
    // global, so it stays valid for the generator's lifetime.
    voiceNotes.SetRecord(db.Name(), record.id);
    generator.SetVoiceNoteQuery([&voiceNotes] { return voiceNotes.NoteExists(); });
    // The related section is prepared before PageHtml so that the related waypoints appear in the
    // page.
    generator.PrepareRelatedSection();
    const QString html = generator.PageHtml(page);
    // Without --json, only the HTML is printed.
    if (!parser.Json()) {
        PrintOut(html);
        return kExitOk;
    }
    QJsonObject json;
    json[QStringLiteral("database")] = db.Name();
    // The quint32 id is widened to qint64 so that every id keeps its exact value as a JSON number.
    json[QStringLiteral("id")] = qint64(record.id);
    json[QStringLiteral("wpt")] = record.wpt;
    json[QStringLiteral("name")] = record.name;
    json[QStringLiteral("page")] = page;
    json[QStringLiteral("html")] = html;
    PrintJson(json);
    return kExitOk;
}
