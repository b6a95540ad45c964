// Draws the Calculations window offscreen for the documentation:
// qb_plugin_screenshots <folder> <suffix>. Run it once with QT_SCALE_FACTOR=1 and once with
// QT_SCALE_FACTOR=2 (96 and 192 dots per inch); it is not part of the test run.
#include "CCalcDlg.h"
#include "CCalcJob.h"
#include "CFakeHost.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: qb_plugin_screenshots <folder> <suffix>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);

    CFakeHost host;
    CHostRecord cache;
    cache.wpt = QStringLiteral("GC2M4Q");
    cache.name = QStringLiteral("Old Quarry Rim");
    cache.lat = 47.6097;
    cache.lon = -122.3331;
    host.queue = {cache};
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_CALCULATION);
    CCalcJob job(invoke);
    CCalcDlg dialog(job);
    dialog.ShowPage(CCalcDlg::EPage::Projection);
    dialog.BearingEdit()->setText(QStringLiteral("135"));
    dialog.DistanceEdit()->setText(QStringLiteral("0.35"));
    dialog.NameEdit()->setText(QStringLiteral("Old Quarry Rim - stage 2"));
    dialog.resize(dialog.sizeHint().expandedTo(QSize(380, 0)));
    dialog.show();
    QApplication::processEvents();
    const QString path = folder + QStringLiteral("/calc-projection-%1.png").arg(suffix);
    if (!dialog.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
