// The GPS Position plug-in with its window, against gpsfake: the window shows the fixes as they
// come, keeps the averaged fixes when gpsd goes away, and "Use" delivers what it shows. A timer
// plays the user; a guard cancels the window should the receiver never deliver.
#include "CFakeHost.h"
#include "CGpsFake.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// The button of the window with that caption.
QPushButton* Button(const QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QString Shown(const QWidget& window, const QString& name) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->accessibleName() == name) {
            return label->text();
        }
    }
    return QString();
}

} // namespace

TEST(GpsPositionWindow, AveragedFixesSurviveGpsdGoingAway) {
    if (!CGpsFake::Available()) {
        GTEST_SKIP() << "gpsfake and gpsd are not installed (Debian gpsd, gpsd-clients)";
    }
    // The same position in every cycle: the average is that position whatever fixes arrive.
    auto fake = std::make_unique<CGpsFake>();
    ASSERT_TRUE(fake->Start(NmeaLog({{-16.5, 179.25}, {-16.5, 179.25}})));
    CScopedEnv gpsd("QUARRYBOOK_GPSD", fake->Address().toUtf8());
    CPluginLibrary plugin(QB_GPS_POSITION_PLUGIN);
    ASSERT_TRUE(plugin.Loaded());

    QString fixShown, averagedShown;
    bool useEnabledAfterLoss = false;
    QDeadlineTimer guard(60000);
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && guard.hasExpired()) {
            modal->close(); // whatever is open, so that the test cannot hang
            return;
        }
        // The window is the plug-in's own class, so it is found by its caption.
        auto* dialog = qobject_cast<QDialog*>(modal);
        QPushButton* use = dialog ? Button(*dialog, QStringLiteral("Use")) : nullptr;
        if (!dialog || dialog->windowTitle() != QStringLiteral("GPS Position") || !use) {
            return;
        }
        const int averaged = Shown(*dialog, QStringLiteral("Averaged")).section(u' ', 0, 0).toInt();
        if (fake && averaged >= 3) {
            fixShown = Shown(*dialog, QStringLiteral("Fix"));
            fake.reset(); // gpsd and gpsfake end
        } else if (!fake && Shown(*dialog, QStringLiteral("Fix")).startsWith(u'g')) {
            averagedShown = Shown(*dialog, QStringLiteral("Averaged"));
            useEnabledAfterLoss = use->isEnabled();
            use->click();
        }
    });
    user.start();

    CFakeHost host;
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_MARK_WAYPOINT);
    invoke.gps_averaging = 1;
    EXPECT_EQ(plugin.Invoke(invoke), 1);
    EXPECT_FALSE(guard.hasExpired());
    // gpsd may call the first fixes 2D while it learns the altitude.
    EXPECT_TRUE(fixShown == QStringLiteral("3D fix") || fixShown == QStringLiteral("2D fix"))
        << fixShown.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ fixes, spread 0.0 m$"))
                    .match(averagedShown)
                    .hasMatch())
        << averagedShown.toStdString();
    EXPECT_TRUE(useEnabledAfterLoss);
    EXPECT_NEAR(invoke.lat, -16.5, 1e-9);
    EXPECT_NEAR(invoke.lon, 179.25, 1e-9);
}
