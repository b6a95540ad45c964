/*
 * Wraps QCommandLineParser so that every command registers options, parses and reports usage
 * errors in one form. The constructor registers help and --yes. Commands add their own options
 * before Parse, which returns kRun or an exit code. The getters read the parser, so they reflect
 * the command line only after Parse. UsageError and HelpText show kCliName with the command word
 * in place of the process's own name.
 */
#include "cli/CCliParser.h"

#include "cli/CliOutput.h"

#include <QCoreApplication>

CCliParser::CCliParser(const QString& command, const QString& summary, const QString& details)
    : m_command(command) {
    m_parser.setApplicationDescription(
        details.isEmpty() ? summary : summary + QStringLiteral("\n\n") + details);
    // Single-dash words are read as long options: "-db X" is the same as "--db X".
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help is a plain option that Parse checks itself, printing HelpText.
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                          QStringLiteral("Show this help and exit.")));
    AddFlag(QStringLiteral("yes"),
            QStringLiteral("Answer Yes to the questions the program asks (default: No)."));
}

void CCliParser::AddValueOption(const QString& name, const QString& description,
                                const QString& valueName) {
    m_parser.addOption(QCommandLineOption(name, description, valueName));
}

void CCliParser::AddFlag(const QString& name, const QString& description) {
    m_parser.addOption(QCommandLineOption(name, description));
}

void CCliParser::AddDbOption() {
    AddValueOption(QStringLiteral("db"),
                   QStringLiteral("The database to work on (default: the program's current "
                                  "database, the setting \"Database\", else \"Default\"; a "
                                  "missing \"Default\" is created as at the program's first "
                                  "start). Any other database must exist: see 'create'."),
                   QStringLiteral("NAME"));
    // Parse tests "db" only when this is set; QCommandLineParser warns when asked about an option
    // that was never added.
    m_hasDb = true;
}

void CCliParser::AddJsonFlag(const QString& what) {
    AddFlag(QStringLiteral("json"),
            QStringLiteral("Print one JSON document (UTF-8) instead of text: %1.").arg(what));
}

QString CCliParser::Required(const QString& name) const {
    const QString value = m_parser.value(name);
    // An empty given value counts as missing, the same as leaving the option out.
    if (value.isEmpty())
        UsageError(QStringLiteral("the option --%1 is required").arg(name));
    return value;
}

void CCliParser::AddArgument(const QString& name, const QString& description,
                             const QString& syntax) {
    m_parser.addPositionalArgument(name, description, syntax);
}

int CCliParser::Parse(const QStringList& arguments, int minArguments, int maxArguments) {
    // A parse failure such as an unknown option or a missing value goes through UsageError, not
    // through Qt's own exit.
    if (!m_parser.parse(arguments))
        return UsageError(m_parser.errorText());
    // Help is checked before the argument counts, so "--help" works without the required
    // arguments.
    if (m_parser.isSet(QStringLiteral("help"))) {
        PrintOut(HelpText());
        return kExitOk;
    }
    // Without this check, "--db" with an empty value would read as no choice and silently open the
    // current database.
    if (m_hasDb && m_parser.isSet(QStringLiteral("db")) &&
        m_parser.value(QStringLiteral("db")).isEmpty())
        return UsageError(QStringLiteral("--db needs a database name"));
    // parse treats the first element, the command word, as the program name, so the count excludes
    // it.
    const int count = int(m_parser.positionalArguments().size());
    if (count < minArguments)
        return UsageError(QStringLiteral("missing argument"));
    // The message names the first extra argument: with a maximum of 1 and arguments "a b", it
    // names "b".
    if (maxArguments >= 0 && count > maxArguments)
        return UsageError(QStringLiteral("unexpected argument \"%1\"")
                              .arg(m_parser.positionalArguments().at(maxArguments)));
    return kRun;
}

QString CCliParser::HelpText() const {
    // The usage line names the program as it was started; show the tool and the command instead.
    QString text = m_parser.helpText();
    const QStringList processArguments = QCoreApplication::arguments();
    // Only the first line is rewritten; lineEnd > 0 skips text without a newline or text that
    // starts with one.
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (!processArguments.isEmpty() && lineEnd > 0) {
        QString usage = text.left(lineEnd);
        // Replaces every occurrence of the process's first argument on that line with kCliName and
        // the command word.
        usage.replace(processArguments.first(), kCliName + u' ' + m_command);
        text = usage + text.mid(lineEnd);
    }
    return text;
}

int CCliParser::UsageError(const QString& message) const {
    // Two lines go to standard error: the message, then where to find the command's help.
    PrintErr(QStringLiteral("%1 %2: %3\nTry '%1 %2 --help'.\n").arg(kCliName, m_command, message));
    return kExitUsage;
}
