/*
 * Holds the command table as a function-local static vector that is built on the first call and
 * shared after that. CommandSummary searches it in order.
 */
#include "cli/CliCommands.h"

const std::vector<CliCommand>& CliCommands() {
    // The order here is the help's order.
    static const std::vector<CliCommand> commands = {
        {"dbs", "List the record databases.", &RunDbsCommand},
        {"count", "Print the number of records of a database.", &RunCountCommand},
        {"create", "Create an empty record database.", &RunCreateCommand},
        {"list", "Print the records in view, as the record list shows them.", &RunListCommand},
        {"show", "Print the page of a record, as HTML.", &RunShowCommand},
        {"import", "Import records from files with an import plug-in.", &RunImportCommand},
        {"export", "Export the records in view to a file with an export plug-in.",
         &RunExportCommand},
        {"log", "Log a find, a search without a find or a note on a record.", &RunLogCommand},
        {"fieldnotes", "Write the user's logs to a field notes file.", &RunFieldNotesCommand},
        {"bugs", "List the travel bug inventory.", &RunBugsCommand},
    };
    return commands;
}

QString CommandSummary(const QString& name) {
    for (const CliCommand& command : CliCommands()) {
        // Names must match exactly, letter case included: "Bugs" finds nothing.
        if (name == QLatin1String(command.name))
            return QLatin1String(command.summary);
    }
    // An unknown name gives an empty summary.
    return QString();
}
