// A new user's first use of the program, step by step, as pictures for the README:
// qb_walkthrough <folder> <suffix>. Run it with QT_SCALE_FACTOR=1 and 2 (suffix 96dpi and
// 192dpi). It starts the program offscreen in a fresh home folder with a pocket query, imports
// it, finds and reads the nearest cache, logs a find and exports the field notes, saving a
// picture after each step; it ends with 1 when a step did not reach the state it pictures.

#include "CWalkthrough.h"
#include "OffscreenWarnings.h"

#include "ui/framework/ApplicationSetup.h"
#include "ui/framework/CQtUserInterface.h"
#include "util/CUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh home, with the program's caches and Qt's own settings (the file dialog's history)
    // inside it. The plug-ins run as for a user: they take no files from the environment.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "qb_walkthrough: no temporary folder\n");
        return 1;
    }
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString work = temp.filePath(QStringLiteral("Downloads"));
    QDir().mkpath(home);
    QDir().mkpath(work);
    qputenv("QUARRYBOOK_HOME", home.toLocal8Bit());
    qputenv("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("config")).toLocal8Bit());
    qunsetenv("QUARRYBOOK_FILES");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = temp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    // Qt's own file dialog, which the walk-through answers; a desktop's would open outside.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QuietenOffscreenWarnings();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarrybook"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: qb_walkthrough <folder> <suffix>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "qb_walkthrough: cannot create %s\n", argv[1]);
        return 1;
    }
    // The pocket query as the user downloaded it.
    const QString pocketQuery = work + QStringLiteral("/Around Kellingford.gpx");
    if (!QFile::copy(QStringLiteral(QB_WALKTHROUGH_GPX), pocketQuery)) {
        std::fprintf(stderr, "qb_walkthrough: cannot copy %s\n", QB_WALKTHROUGH_GPX);
        return 1;
    }

    SetUpApplication();
    CQtUserInterface ui;
    CUserInterface::Install(&ui);
    bool ok = false;
    {
        CWalkthrough walkthrough(folder, QString::fromLocal8Bit(argv[2]), work);
        ok = walkthrough.Run(pocketQuery);
    }
    CUserInterface::Install(nullptr);
    if (!ok) {
        std::fprintf(stderr, "qb_walkthrough: the walk-through did not complete\n");
        return 1;
    }
    return 0;
}
