// Draws the GPS Position and Navigation windows for the documentation:
// qb_gps_screenshots <folder> <suffix>. Run it once with QT_SCALE_FACTOR=1 and once with
// QT_SCALE_FACTOR=2 (96 and 192 dots per inch); it is not part of the test run.
#include "CGpsPosition.h"
#include "CGpsPositionDlg.h"
#include "CGpsState.h"
#include "CNavigationWnd.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

CGpsState Fix(double lat, double lon) {
    CGpsState state;
    state.mode = CGpsState::Fix3D;
    state.lat = lat;
    state.lon = lon;
    state.altitude = 545.4;
    state.eph = 3.8;
    state.epv = 7.2;
    state.satellitesUsed = 9;
    state.satellitesVisible = 12;
    return state;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qb_gps_screenshots <folder> <suffix>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    int failures = 0;
    auto save = [&](QWidget& widget, const char* name) {
        // The offscreen screen is small at 192 dots per inch; the windows keep their own size.
        widget.show();
        widget.resize(widget.sizeHint());
        QApplication::processEvents();
        const QString path =
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(name), suffix));
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
        widget.hide();
    };

    // GPS Position with averaging, a few fixes into standing still.
    {
        CGpsPositionDlg dialog(true);
        CGpsPosition position(true);
        const double fixes[][2] = {{48.118405, 11.576118}, {48.118398, 11.576121},
                                   {48.118402, 11.576109}, {48.118409, 11.576115},
                                   {48.118396, 11.576124}, {48.118401, 11.576112}};
        CGpsState state;
        for (const auto& fix : fixes) {
            state = Fix(fix[0], fix[1]);
            position.AddFix(state);
        }
        dialog.ShowState(state, position);
        save(dialog, "gps-position");
    }
    // Navigation to a cache about 600 m to the north-east.
    {
        CNavigationTarget target{QStringLiteral("QB0001"), QStringLiteral("Quarry Lookout"),
                                 48.122154, 11.581624};
        CNavigationWnd window(target, 0);
        window.ShowState(Fix(48.118401, 11.576116));
        save(window, "navigation");
    }
    {
        CNavigationTarget target{QStringLiteral("QB0001"), QStringLiteral("Quarry Lookout"),
                                 48.122154, 11.581624};
        CNavigationWnd window(target, 0);
        CGpsState noFix;
        noFix.mode = CGpsState::NoFix;
        noFix.satellitesUsed = 0;
        noFix.satellitesVisible = 4;
        window.ShowState(noFix);
        save(window, "navigation-no-fix");
    }
    return failures == 0 ? 0 : 1;
}
