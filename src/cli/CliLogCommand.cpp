// The log command: a record's user log written as the log editor writes it on OK, opened as the
// list's Log Found, Log Not Found and Edit Log open it.

#include "cli/CCliDatabase.h"
#include "cli/CCliParser.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "editors/CLogEditor.h"
#include "settings/CAppSettings.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

// The log types by option, with the type the list's command requests and the word printed.
struct LogOption {
    const char* option;
    int type;          // the log type stored
    int requestedType; // what the list's command hands the editor (0: Edit Log)
    const char* help;
};
const LogOption kLogOptions[] = {
    {"found", CLogEditor::kFound, CLogEditor::kFound,
     "Log a find, as the list's Log Found: the find actions of the preferences apply (mark "
     "found, move to the found category)."},
    {"not-found", CLogEditor::kNotFound, CLogEditor::kNotFound,
     "Log a search without a find, as Log Not Found: the not-found actions apply (move to the "
     "not-found category)."},
    {"note", CLogEditor::kNote, 0, "Log a note, as Edit Log with the type Note."},
    {"none", CLogEditor::kNone, 0,
     "Clear the log (type None): the notes, both times and the voice note go. The program asks "
     "first when there is something to clear; the answer is No unless --yes is given."},
};

QString LogTypeWord(int type) {
    switch (type) {
    case CLogEditor::kNote:
        return QStringLiteral("note");
    case CLogEditor::kFound:
        return QStringLiteral("found");
    case CLogEditor::kNotFound:
        return QStringLiteral("not-found");
    default:
        return QStringLiteral("none");
    }
}

// An ISO 8601 date and time: with "Z" or an offset as given, otherwise in local time, as the
// log editor's time dialog takes it. 0 when the text is no such time.
Timestamp ParseLogTime(const QString& text) {
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid() || !time.time().isValid())
        return 0;
    return time.timeSpec() == Qt::LocalTime ? LocalToTimestamp(time) : DateTimeToTimestamp(time);
}

// The preferences' "set the end time when found / not found" are off while the log is stored:
// the tool has set the end time already (--time, or now), and the action would overwrite a given
// time with the current one. The settings in memory are put back afterwards; nothing is saved.
class CTimeActionsOff {
public:
    CTimeActionsOff()
        : m_settings(CAppSettings::Global()), m_timeFound(m_settings.m_timeFound),
          m_timeNF(m_settings.m_timeNF) {
        m_settings.m_timeFound = 0;
        m_settings.m_timeNF = 0;
    }
    ~CTimeActionsOff() {
        m_settings.m_timeFound = m_timeFound;
        m_settings.m_timeNF = m_timeNF;
    }
    CTimeActionsOff(const CTimeActionsOff&) = delete;
    CTimeActionsOff& operator=(const CTimeActionsOff&) = delete;

private:
    CAppSettings& m_settings;
    int m_timeFound;
    int m_timeNF;
};

} // namespace

int RunLogCommand(const QStringList& arguments) {
    CCliParser parser(
        QStringLiteral("log"), CommandSummary(QStringLiteral("log")),
        QStringLiteral(
            "Writes the record's user log as the log editor does on OK. Exactly one of --found, "
            "--not-found, --note and --none is needed. The notes stay as they are unless --text "
            "is given; empty notes get the log template when the preferences insert it "
            "automatically (a find counts up the find number, as in the program). Travel bugs "
            "are not moved.\n"
            "The log's time is its end time, the time the field notes export writes; the start "
            "time stays. It is set for every log but None: to --time, else to now. The find and "
            "not-found actions that set the end time are left out, since the time is set "
            "already."));
    parser.AddDbOption();
    for (const LogOption& option : kLogOptions)
        parser.AddFlag(QLatin1String(option.option), QLatin1String(option.help));
    parser.AddValueOption(QStringLiteral("text"),
                          QStringLiteral("The log notes (replacing the notes there are; \"\" "
                                         "empties them)."),
                          QStringLiteral("TEXT"));
    parser.AddValueOption(
        QStringLiteral("time"),
        QStringLiteral("The log's time in ISO 8601: local time (2024-05-01T14:30), or with Z or "
                       "an offset (2024-05-01T12:30Z, 2024-05-01T14:30+02:00). Default: now."),
        QStringLiteral("TIME"));
    parser.AddJsonFlag(QStringLiteral(
        "the stored log: database, id, wpt, name, logType (none, note, found, not-found), "
        "logTypeCode, found, category, start, end (ISO 8601, \"\" when not set), notes"));
    parser.AddArgument(QStringLiteral("WAYPOINT"), QStringLiteral("The record's waypoint ID."),
                       QStringLiteral("WAYPOINT"));
    if (const int parsed = parser.Parse(arguments, 1, 1); parsed != CCliParser::kRun)
        return parsed;

    const LogOption* chosen = nullptr;
    for (const LogOption& option : kLogOptions) {
        if (!parser.IsSet(QLatin1String(option.option)))
            continue;
        if (chosen)
            return parser.UsageError(
                QStringLiteral("--%1 and --%2 exclude each other")
                    .arg(QLatin1String(chosen->option), QLatin1String(option.option)));
        chosen = &option;
    }
    if (!chosen)
        return parser.UsageError(QStringLiteral("one of --found, --not-found, --note and --none "
                                                "is needed"));
    const bool none = chosen->type == CLogEditor::kNone;
    const bool hasText = parser.IsSet(QStringLiteral("text"));
    const bool hasTime = parser.IsSet(QStringLiteral("time"));
    if (none && (hasText || hasTime))
        return parser.UsageError(QStringLiteral("--none clears the notes and the times; it takes "
                                                "no --text or --time"));
    Timestamp time = 0;
    if (hasTime) {
        time = ParseLogTime(parser.Value(QStringLiteral("time")));
        if (time == 0)
            return parser.UsageError(QStringLiteral("--time needs an ISO 8601 date and time, not "
                                                    "\"%1\"")
                                         .arg(parser.Value(QStringLiteral("time"))));
    }
    const QString wpt = parser.Arguments().first();

    CCliSession session(parser.AnswerYes());
    CCliDatabase db;
    if (!db.OpenChosen(parser.DbChoice()))
        return kExitFailure;
    const quint32 id = db.FindRecord(wpt);
    CCacheRecord record;
    if (id == 0 || !db->LoadRecord(id, record))
        return Fail(QStringLiteral("no record \"%1\" in the database \"%2\"").arg(wpt, db.Name()));

    // The editor as the sheet drives it: opened, the Log page shown (the requested type taken),
    // the type picked, the notes typed, the end time set, then OK.
    CLogEditor editor(*db.Get(), record, chosen->requestedType);
    editor.Begin();
    editor.TakeRequestedType();
    editor.m_type = chosen->type;
    if (hasText) {
        editor.m_notes = parser.Value(QStringLiteral("text"));
        editor.NotesTyped();
    }
    if (!none)
        editor.SetTime(true, hasTime ? time : CurrentTimestamp());
    if (!editor.ConfirmNoneLog())
        return Fail(QStringLiteral("the log of \"%1\" was not cleared (answer Yes with --yes)")
                        .arg(record.wpt));
    {
        const CTimeActionsOff timeActions;
        if (editor.StoreOnOk() == 0)
            return Fail(QStringLiteral("the log of \"%1\" could not be stored").arg(record.wpt));
    }

    const QString category = db->CategoryNameOf(record.cid);
    if (parser.Json()) {
        PrintJson(QJsonObject{
            {QStringLiteral("database"), db.Name()},
            {QStringLiteral("id"), qint64(record.id)},
            {QStringLiteral("wpt"), record.wpt},
            {QStringLiteral("name"), record.name},
            {QStringLiteral("logType"), LogTypeWord(record.log_type)},
            {QStringLiteral("logTypeCode"), record.log_type},
            {QStringLiteral("found"), (record.flags & kFlagFound) != 0},
            {QStringLiteral("category"), category},
            {QStringLiteral("start"), TimestampIso(record.log_start)},
            {QStringLiteral("end"), TimestampIso(record.log_end)},
            {QStringLiteral("notes"), record.log_notes},
        });
        return kExitOk;
    }
    PrintOut(
        QStringLiteral("Logged \"%1\" (%2) in \"%3\": %4%5, category \"%6\"%7.\n")
            .arg(record.wpt, CellForLine(record.name), db.Name(), LogTypeWord(record.log_type),
                 (record.flags & kFlagFound) != 0 ? QStringLiteral(", marked found") : QString(),
                 category,
                 record.log_end != 0 ? QStringLiteral(", time ") + TimestampIso(record.log_end)
                                     : QString()));
    return kExitOk;
}
