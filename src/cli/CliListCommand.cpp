// The list command: the records in view, one line each, with the cells of the chosen columns.

#include "cli/CCliDatabase.h"
#include "cli/CCliListView.h"
#include "cli/CCliParser.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "db/CCacheRecord.h"
#include "list/CListColumns.h"
#include "list/StatusWords.h"
#include "settings/CAppSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <iterator>

namespace {

// The letters of "--columns" (letter case ignored); empty when one is not "A" to "S".
QString ColumnLetters(const QString& text) {
    // Upper-casing first makes "cdg" and "CDG" equal. The text is refused when ValidLetters would
    // change it in any way, so one letter it would drop or alter rejects the whole option rather
    // than being dropped.
    const QString letters = text.toUpper();
    if (letters.isEmpty() || CListColumns::ValidLetters(letters) != letters)
        return QString();
    return letters;
}

// The JSON key of each column, by letter from A: stable names for scripts, unlike the titles.
const char* const kColumnKeys[] = {
    "type",     "container", "bug",     "notes",    "found",       "bookmark", "name",
    "wpt",      "diff",      "terr",    "distance", "bearing",     "owner",    "huntEnd",
    "disabled", "custom1",   "custom2", "custom3",  "findPercent",
};

QString ColumnKey(QChar letter) {
    // The index counts from A: G gives 6, the seventh key, "name". A letter past the 19 keys, or
    // below A, comes back as the letter itself.
    const int index = letter.unicode() - u'A';
    return index >= 0 && index < int(std::size(kColumnKeys)) ? QLatin1String(kColumnKeys[index])
                                                             : QString(letter);
}

} // namespace

int RunListCommand(const QStringList& arguments) {
    CCliParser parser(
        QStringLiteral("list"), CommandSummary(QStringLiteral("list")),
        QStringLiteral(
            "A header line with the column titles, then one line per record in list order, the "
            "cells separated by tabs. Icon columns show the icon's meaning as a word: bug; "
            "note, found, not-found (the user's log); owned, found; bookmark; disabled.\n"
            "Without options the list is filtered, sorted and measured as the program stores "
            "it; the options change that for this run only.\n"
            "Columns: A Type, B Container, C Bug, D Notes, E Found, F Bookmark, G Name, H Wpt, "
            "I Diff, J Terr, K Distance, L Bearing, M Owner, N Hunt End, O Disabled, "
            "P Custom1, Q Custom2, R Custom3, S Find %."));
    parser.AddDbOption();
    parser.AddValueOption(QStringLiteral("category"),
                          QStringLiteral("The category to show (default: All)."),
                          QStringLiteral("NAME"));
    parser.AddValueOption(QStringLiteral("columns"),
                          QStringLiteral("The columns to print, as letters (default: the "
                                         "stored columns, CDEHG unless changed)."),
                          QStringLiteral("LETTERS"));
    parser.AddFlag(QStringLiteral("show-units"),
                   QStringLiteral("Append the unit to distances (stored choice: on unless "
                                  "changed)."));
    parser.AddFlag(QStringLiteral("no-units"), QStringLiteral("Print distances without unit."));
    CCliListView::AddOptions(parser);
    parser.AddJsonFlag(QStringLiteral(
        "the database, the category, the columns (letter, key, title) and the records (their "
        "id and one key per column: type, container, bug, notes, found, bookmark, name, wpt, "
        "diff, terr, distance, bearing, owner, huntEnd, disabled, custom1, custom2, custom3, "
        "findPercent; the cells as the text shows them)"));
    if (const int parsed = parser.Parse(arguments, 0, 0); parsed != CCliParser::kRun)
        return parsed;
    QString letters;
    // Only an explicit --columns is checked here. Without it, the stored columns are read later,
    // after the session starts.
    if (parser.IsSet(QStringLiteral("columns"))) {
        letters = ColumnLetters(parser.Value(QStringLiteral("columns")));
        if (letters.isEmpty())
            return parser.UsageError(QStringLiteral("--columns takes letters A to S, not \"%1\"")
                                         .arg(parser.Value(QStringLiteral("columns"))));
    }

    QString error;
    // The list options are first applied to a throwaway settings object only to find errors. A
    // wrong option thus becomes a usage error before the session starts and before the global
    // settings change.
    if (CAppSettings scratch; !CCliListView::ApplyOptions(parser, scratch, error))
        return parser.UsageError(error);

    CCliSession session(parser.AnswerYes());
    // The same options now go into the global settings. The result is not checked again, since the
    // scratch run has already accepted them.
    CCliListView::ApplyOptions(parser, CAppSettings::Global(), error);
    if (parser.IsSet(QStringLiteral("show-units")))
        CAppSettings::Global().m_showDistUnits = 1;
    // Checked after --show-units, so when both flags are given, --no-units wins.
    if (parser.IsSet(QStringLiteral("no-units")))
        CAppSettings::Global().m_showDistUnits = 0;
    if (letters.isEmpty())
        letters = CListColumns::ValidLetters(CListColumns::ReadColumns());

    CCliDatabase db;
    CCliListView view;
    // The view is loaded after the options reach the global settings, with db handed in for
    // LoadChosen to open.
    if (!view.LoadChosen(db, parser))
        return kExitFailure;

    CRecordList& list = view.List();
    // Icon columns give a word for their status through StatusIconWord, and every other column
    // gives the list's cell text. The JSON and tab output both use this, so they show the same
    // cells.
    auto cellOf = [&list](CRecordSummary& summary, QChar letter) {
        const int kind = CListColumns::KindOf(letter);
        return CListColumns::IsIconKind(kind) ? StatusIconWord(summary, kind)
                                              : list.CellText(summary, letter);
    };
    if (parser.Json()) {
        QJsonArray columns;
        for (const QChar letter : letters)
            columns.append(QJsonObject{{QStringLiteral("letter"), QString(letter)},
                                       {QStringLiteral("key"), ColumnKey(letter)},
                                       {QStringLiteral("title"),
                                        CListColumns::HeaderTitle(CListColumns::KindOf(letter))}});
        QJsonArray records;
        for (CRecordSummary* summary : list.Visible()) {
            // Each record object holds its id plus one member per chosen column, keyed by
            // ColumnKey.
            QJsonObject record{{QStringLiteral("id"), qint64(summary->id)}};
            for (const QChar letter : letters)
                record[ColumnKey(letter)] = cellOf(*summary, letter);
            records.append(record);
        }
        PrintJson(QJsonObject{{QStringLiteral("database"), db.Name()},
                              {QStringLiteral("category"), list.CategoryName()},
                              {QStringLiteral("columns"), columns},
                              {QStringLiteral("records"), records}});
        return kExitOk;
    }

    QStringList cells;
    for (const QChar letter : letters)
        cells << CListColumns::HeaderTitle(CListColumns::KindOf(letter));
    // The header line is always written, so a view with no records still prints one line of
    // titles.
    QString out = cells.join(u'\t') + u'\n';
    for (CRecordSummary* summary : list.Visible()) {
        cells.clear();
        for (const QChar letter : letters)
            cells << CellForLine(cellOf(*summary, letter));
        out += cells.join(u'\t');
        out += u'\n';
        // Output is written in chunks once the buffer passes 65536 characters (1 << 16), so a
        // large list is not held as one string. The remainder goes out below.
        if (out.size() > 1 << 16) {
            PrintOut(out);
            out.clear();
        }
    }
    PrintOut(out);
    return kExitOk;
}
