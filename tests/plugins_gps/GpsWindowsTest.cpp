// The GPS Position and Navigation windows, fed receiver states as the plug-ins feed them.
#include "CCompassWidget.h"
#include "CGpsPosition.h"
#include "CGpsPositionDlg.h"
#include "CGpsState.h"
#include "CNavigationWnd.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The accuracy values are chosen so the window's whole-metre rounding shows "±4 m horizontal, ±10
// m vertical".
CGpsState Fix(double lat, double lon) {
    CGpsState state;
    state.mode = CGpsState::Fix3D;
    state.lat = lat;
    state.lon = lon;
    state.eph = 4.2;
    state.epv = 9.6;
    state.satellitesUsed = 7;
    state.satellitesVisible = 11;
    return state;
}

// Sets no position, only the satellite counts, which the windows still show without a fix.
CGpsState NoFix() {
    CGpsState state;
    state.mode = CGpsState::NoFix;
    state.satellitesUsed = 0;
    state.satellitesVisible = 3;
    return state;
}

// The texts of the window's value labels (those named for screen readers), by name.
QString Shown(const QWidget& window, const QString& name) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->accessibleName() == name) {
            return label->text();
        }
    }
    // A placeholder instead of an empty string makes a missing label show up by name in the
    // failure message.
    return QStringLiteral("<no label named %1>").arg(name);
}

// Every control and value of the window has a name on the accessibility bus.
void ExpectNamed(QWidget& window) {
    // Widgets are not visible until shown, so without show every child would be skipped below.
    window.show();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || qobject_cast<QLabel*>(widget)) {
            continue; // captions name themselves; value labels are checked by Shown
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // ASSERT here returns only from ExpectNamed, so the calling test goes on.
        ASSERT_NE(accessible, nullptr);
        if (accessible->role() == QAccessible::Client ||
            accessible->role() == QAccessible::Grouping) {
            continue; // layout containers
        }
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className();
    }
}

} // namespace

TEST(GpsPositionDlg, UseOnlyWhileThereIsAPosition) {
    CGpsPositionDlg dialog(false);
    ExpectNamed(dialog);
    // Before any state arrives there is no position, so Use stays disabled.
    EXPECT_FALSE(dialog.UseButton()->isEnabled());
    EXPECT_EQ(Shown(dialog, QStringLiteral("Fix")), QStringLiteral("Waiting for the receiver"));
    EXPECT_EQ(Shown(dialog, QStringLiteral("Position")), QStringLiteral("none yet"));

    CGpsPosition position(false);
    const CGpsState fix = Fix(48.1184, 11.576116667);
    position.AddFix(fix);
    // Use follows the position passed alongside the state, not the state alone.
    dialog.ShowState(fix, position);
    EXPECT_TRUE(dialog.UseButton()->isEnabled());
    EXPECT_EQ(Shown(dialog, QStringLiteral("Fix")), QStringLiteral("3D fix"));
    EXPECT_EQ(Shown(dialog, QStringLiteral("Satellites")), QStringLiteral("7 used, 11 in view"));
    EXPECT_EQ(Shown(dialog, QStringLiteral("Accuracy")),
              QStringLiteral("±4 m horizontal, ±10 m vertical"));
    // 0.1184° × 60 = 7.104 minutes and 0.576116667° × 60 = 34.567 minutes.
    EXPECT_EQ(Shown(dialog, QStringLiteral("Position")), QStringLiteral("N48 07.104 E011 34.567"));

    // The fix is lost: the old position is no longer where the user stands.
    position.FixLost();
    // After FixLost the non-averaging position has nothing left to use.
    dialog.ShowState(NoFix(), position);
    EXPECT_FALSE(dialog.UseButton()->isEnabled());
    EXPECT_EQ(Shown(dialog, QStringLiteral("Fix")), QStringLiteral("No fix"));

    // A fresh fix enables Use again, and clicking it accepts the dialog.
    position.AddFix(fix);
    dialog.ShowState(fix, position);
    dialog.UseButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(GpsPositionDlg, AveragingShowsCountAndSpread) {
    CGpsPositionDlg dialog(true);
    ExpectNamed(dialog);
    CGpsPosition position(true);
    // The averaging label reads zero even before the first ShowState.
    EXPECT_EQ(Shown(dialog, QStringLiteral("Averaged")), QStringLiteral("0 fixes, spread 0.0 m"));
    position.AddFix(Fix(10, 20));
    position.AddFix(Fix(10.0001, 20));
    dialog.ShowState(Fix(10.0001, 20), position);
    // The mean is 10.00005°, and each fix lies 0.00005° of latitude from it, about 5.6 m. The
    // mean's 0.00005° is 0.003 minutes, hence "N10 00.003".
    EXPECT_EQ(Shown(dialog, QStringLiteral("Averaged")), QStringLiteral("2 fixes, spread 5.6 m"));
    EXPECT_EQ(Shown(dialog, QStringLiteral("Position")), QStringLiteral("N10 00.003 E020 00.000"));
    // gpsd goes away: the averaged fixes can still be used.
    dialog.ShowLost(position);
    // With averaging, the fixes already taken stay in position, so Use stays enabled after gpsd is
    // lost.
    EXPECT_EQ(Shown(dialog, QStringLiteral("Fix")), QStringLiteral("gpsd closed the connection"));
    EXPECT_TRUE(dialog.UseButton()->isEnabled());
}

TEST(NavigationWnd, CompassFollowsTheFixAndSaysWhenThereIsNone) {
    CNavigationTarget target{QStringLiteral("QB0001"), QStringLiteral("Quarry Lookout"), 48.01, 11};
    CNavigationWnd window(target, 0);
    ExpectNamed(window);
    EXPECT_FALSE(window.Compass()->HasBearing());
    EXPECT_EQ(window.StatusShown(), QStringLiteral("Waiting for the receiver"));

    // 0.01 degrees south of the target: 1.11 km, due north.
    window.ShowState(Fix(48, 11));
    // 0.01° of latitude is about 1.11 km.
    EXPECT_EQ(window.DistanceShown(), QStringLiteral("1.11 km"));
    EXPECT_EQ(Shown(window, QStringLiteral("Bearing")), QStringLiteral("0° N"));
    ASSERT_TRUE(window.Compass()->HasBearing());
    EXPECT_NEAR(window.Compass()->Bearing(), 0.0, 1e-9);
    EXPECT_EQ(window.StatusShown(), QStringLiteral("3D fix"));

    // East of the target: the needle turns to the west.
    window.ShowState(Fix(48.01, 11.01));
    // At 48° the great-circle bearing from 11.01° to 11° differs from 270 by about 0.005° × sin
    // 48°, roughly 0.004°, which is why the tolerance is 0.01.
    EXPECT_NEAR(window.Compass()->Bearing(), 270.0, 0.01);
    EXPECT_EQ(Shown(window, QStringLiteral("Bearing")), QStringLiteral("270° W"));

    window.ShowState(NoFix());
    EXPECT_FALSE(window.Compass()->HasBearing());
    EXPECT_EQ(window.StatusShown(), QStringLiteral("No GPS fix"));
    // Without a fix the distance shows an en dash, not a number.
    EXPECT_EQ(window.DistanceShown(), QStringLiteral("–"));
    EXPECT_EQ(Shown(window, QStringLiteral("Satellites")), QStringLiteral("0 used, 3 in view"));

    window.ShowLost();
    EXPECT_EQ(window.StatusShown(), QStringLiteral("gpsd closed the connection"));
}

TEST(NavigationWnd, DistanceInTheHostsUnit) {
    // About 1112 m from the origin: 1112 / 1852 gives 0.60 nm, and 1112 / 1609.344 gives 0.69 mi.
    CNavigationTarget target{QStringLiteral("QB0001"), QString(), 0.01, 0};
    const std::pair<int, const char*> units[] = {{0, "1.11 km"}, {1, "0.60 nm"}, {2, "0.69 mi"}};
    for (const auto& [unit, text] : units) {
        // The unit is fixed when the window is constructed, so each unit gets a window of its own.
        CNavigationWnd window(target, unit);
        window.ShowState(Fix(0, 0));
        EXPECT_EQ(window.DistanceShown(), QLatin1String(text));
    }
}
