// The bugs command: the travel bug inventory, as the TB Inventory window lists it.

#include "cli/CCliParser.h"
#include "cli/CCliSession.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <vector>

// Takes no positional arguments: Parse allows exactly 0.
int RunBugsCommand(const QStringList& arguments) {
    CCliParser parser(
        QStringLiteral("bugs"), CommandSummary(QStringLiteral("bugs")),
        QStringLiteral("A header line, then one line per bug sorted by reference number, the "
                       "cells separated by tabs: Ref #, Name, Serial #, Grabbed (when the bug "
                       "entered the inventory, ISO 8601 in local time) and Overdue (\"overdue\" "
                       "when it has been carried for the preferences' maximum number of days or "
                       "longer, as the window shows it in red)."));
    parser.AddJsonFlag(QStringLiteral("the bugs: count, and bugs with id, ref, name, serial, "
                                      "url, mission, grabbed (ISO 8601, \"\" when not known) and "
                                      "overdue (true or false)"));
    // Parsing comes before the session, so help and usage errors never open the home folder or
    // load the settings.
    if (const int parsed = parser.Parse(arguments, 0, 0); parsed != CCliParser::kRun)
        return parsed;

    // The session must live to the end: it opens the inventory and loads the settings that give
    // maxDays.
    CCliSession session(parser.AnswerYes());
    CBugInventory& inventory = CBugInventory::Global();
    // The session's constructor opened the inventory; a failure there shows up here as not open.
    if (!inventory.IsOpen())
        return Fail(QStringLiteral("cannot open the travel bug inventory \"%1\"")
                        .arg(inventory.DatabasePath()));
    // The full list (with the texts) fills id, reference number, name, serial and entry time;
    // the rest of each bug comes with LoadBug.
    std::vector<CBugRecord> bugs;
    // True asks for the full list with texts; a failure here ends the command before any bug is
    // read.
    if (!inventory.BeginList(true))
        return Fail(QStringLiteral("cannot read the travel bug inventory"));
    // One record is reused for every NextBug call, and each filled record is copied into the
    // vector.
    for (CBugRecord bug; inventory.NextBug(bug);)
        bugs.push_back(bug);
    // The listing is closed before the per-bug loads begin.
    inventory.EndList();
    for (CBugRecord& bug : bugs) {
        CBugRecord full;
        // When LoadBug fails, the record from the list is kept, so its url and mission may be
        // empty.
        if (inventory.LoadBug(bug.id, full))
            bug = full;
    }
    // In the order of the window, which sorts by reference number.
    std::stable_sort(bugs.begin(), bugs.end(),
                     [](const CBugRecord& a, const CBugRecord& b) { return a.tb_num < b.tb_num; });

    // One "now" serves every bug, so all of them are judged against the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const int maxDays = CAppSettings::Global().m_bugMaxDays;
    auto overdue = [&](const CBugRecord& bug) {
        return CBugInventory::IsOverdue(bug.insert_ts, maxDays, now);
    };
    // The JSON output returns here, before any text is built.
    if (parser.Json()) {
        QJsonArray list;
        for (const CBugRecord& bug : bugs)
            list.append(QJsonObject{{QStringLiteral("id"), qint64(bug.id)},
                                    {QStringLiteral("ref"), bug.tb_num},
                                    {QStringLiteral("name"), bug.name},
                                    {QStringLiteral("serial"), bug.serial},
                                    {QStringLiteral("url"), bug.url},
                                    {QStringLiteral("mission"), bug.mission},
                                    {QStringLiteral("grabbed"), TimestampIso(bug.insert_ts)},
                                    {QStringLiteral("overdue"), overdue(bug)}});
        PrintJson(QJsonObject{{QStringLiteral("count"), qint64(bugs.size())},
                              {QStringLiteral("bugs"), list}});
        return kExitOk;
    }
    // Header cells are in the same order as the cells of each line below.
    QString out = QStringLiteral("Ref #\tName\tSerial #\tGrabbed\tOverdue\n");
    for (const CBugRecord& bug : bugs) {
        // Free text goes through CellForLine. A bug that is not overdue gets an empty last cell,
        // so every line keeps five cells.
        out += QStringList{CellForLine(bug.tb_num), CellForLine(bug.name), CellForLine(bug.serial),
                           TimestampIso(bug.insert_ts),
                           overdue(bug) ? QStringLiteral("overdue") : QString()}
                   .join(u'\t');
        out += u'\n';
    }
    PrintOut(out);
    return kExitOk;
}
