// quarrybook-cli: the program's databases, record list, record pages and plug-ins from the
// command line, for scripts and measurements. It works in the same home folder, with the same
// plug-ins and settings, as the program.

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"

#include <QCoreApplication>

namespace {

// The command list is built from the CliCommands table, so every registered command appears with
// its summary.
QString OverviewText() {
    QString text = QStringLiteral("Usage: %1 COMMAND [options] [arguments]\n\n"
                                  "Quarrybook's databases, record list, record pages and "
                                  "plug-ins from the command line.\n\nCommands:\n")
                       .arg(kCliName);
    // A field width of -11 left-aligns each name, padding it with spaces to 11 characters. For
    // example, "show" gets seven trailing spaces. Longer names are not cut.
    for (const CliCommand& command : CliCommands())
        text += QStringLiteral("  %1%2\n")
                    .arg(QLatin1String(command.name), -11)
                    .arg(QLatin1String(command.summary));
    text += QStringLiteral(
                "\n'%1 COMMAND --help' describes a command. Without --db a command works on the "
                "program's current database.\n"
                "The home folder is $QUARRYBOOK_HOME when set. Exit codes: 0 success, 1 failure, "
                "2 usage error.\n")
                .arg(kCliName);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quarrybook"));

    // mid(1) drops the program path, so the first element is the command word.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // A bare call prints the overview to the error stream and exits as a usage error.
    if (arguments.isEmpty()) {
        PrintErr(OverviewText());
        return kExitUsage;
    }
    const QString& word = arguments.first();
    if (word == QLatin1String("--help") || word == QLatin1String("-h") ||
        word == QLatin1String("help")) {
        // "help show" runs the command with "--help", the same as "show --help". An unknown second
        // word falls through to the overview.
        if (arguments.size() > 1) {
            for (const CliCommand& command : CliCommands()) {
                if (arguments.at(1) == QLatin1String(command.name))
                    return command.run({arguments.at(1), QStringLiteral("--help")});
            }
        }
        // An explicit help request goes to standard output and succeeds.
        PrintOut(OverviewText());
        return kExitOk;
    }
    for (const CliCommand& command : CliCommands()) {
        // Names match exactly and case-sensitively. The command receives the whole list, with its
        // own name first.
        if (word == QLatin1String(command.name))
            return command.run(arguments);
    }
    PrintErr(QStringLiteral("%1: unknown command \"%2\"\nTry '%1 --help'.\n").arg(kCliName, word));
    return kExitUsage;
}
