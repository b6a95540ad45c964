// The windows of the shipped plug-ins, driven directly (never through exec): the Calculations
// window and the GPX settings window. Its own program, since windows need a QApplication.
#include "CCalcDlg.h"
#include "CCalcJob.h"
#include "CFakeHost.h"
#include "CGpxSettingsDlg.h"
#include "CHostSettings.h"
#include "CoordText.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The start point in decimal degrees. 0.52454 × 60 = 31.4724 minutes and 0.05087 × 60 = 3.0522,
// which is why the From field shows "N55 31.472 E106 03.052".
CHostRecord Cache() {
    CHostRecord r;
    r.wpt = QStringLiteral("GC1A2B3");
    r.name = QStringLiteral("Old Quarry Rim");
    r.lat = 55.52454;
    r.lon = 106.05087;
    return r;
}

// Every control a user can reach has a name for screen readers.
void ExpectNamedControls(const QWidget& window) {
    // Every descendant widget is looked at, but only the kinds a user edits or clicks are checked.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w) ||
            qobject_cast<QTabWidget*>(w)) {
            // Qt's own parts of a spin box or a tab bar are named by their owners.
            if (qobject_cast<QSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()) || w->inherits("QTabBar") ||
                w->parentWidget()->inherits("QTabBar")) {
                // These inner parts are skipped; only their owners need a name.
                continue;
            }
            // What a screen reader reads: the accessible name, else the caption.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            // In a void helper an ASSERT ends only this helper, not the calling test.
            ASSERT_NE(face, nullptr);
            // Mnemonic ampersands are removed and blanks trimmed, so a caption of "&" or spaces
            // alone still counts as unnamed.
            EXPECT_FALSE(face->text(QAccessible::Name).remove(u'&').trimmed().isEmpty())
                << w->metaObject()->className();
        }
    }
}

} // namespace

TEST(CalcWindow, ProjectsFromTheRecordAndStoresTheWaypoint) {
    CFakeHost host;
    // Nautical miles in the program's settings.
    CHostSettings(host.Home()).WriteInt(QStringLiteral("Config"), QStringLiteral("DistUnits"), 1);
    host.queue = {Cache()};
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_CALCULATION);
    CCalcJob job(invoke);
    CCalcDlg dialog(job);
    ExpectNamedControls(dialog);
    // The window opens on the queued record's point, formatted in degrees and minutes.
    EXPECT_EQ(dialog.FromEdit()->text(), QStringLiteral("N55 31.472 E106 03.052"));
    EXPECT_EQ(dialog.findChild<QComboBox*>()->currentText(), QStringLiteral("nmi"));
    // Saving stays off until bearing and distance give a projection.
    EXPECT_FALSE(dialog.SaveProjectionButton()->isEnabled());

    // GeographicLib's test geodesic, typed with the start point of the record.
    dialog.FromEdit()->setText(QStringLiteral("55.52454 106.05087"));
    dialog.BearingEdit()->setText(QStringLiteral("22.020059880982801"));
    // The geodesic's length in metres is divided by 1852, because the window works in nautical
    // miles here.
    dialog.DistanceEdit()->setText(QString::number(4105086.1713924406 / 1852.0, 'f', 10));
    dialog.NameEdit()->setText(QStringLiteral("Far North"));
    // 197.18234 − 360 = −162.81766. The expected text goes through the same qbcoord::Format, so
    // only the shown form is compared.
    EXPECT_EQ(dialog.ProjectionResult()->text(), qbcoord::Format({77.03196, 197.18234 - 360.0}));
    ASSERT_TRUE(dialog.SaveProjectionButton()->isEnabled());
    // Clicking Save accepts the dialog, adds one waypoint to the host and sets show_saved.
    dialog.SaveProjectionButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_NEAR(host.added[0].lat, 77.03196, 1e-8);
    EXPECT_NEAR(host.added[0].lon, 197.18234 - 360.0, 1e-8);
    EXPECT_EQ(host.added[0].name, QStringLiteral("Far North"));
    EXPECT_EQ(invoke.show_saved, 1);
}

TEST(CalcWindow, DistanceAndMidpointNeedTwoGoodPoints) {
    CFakeHost host;
    host.queue = {Cache()};
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_CALCULATION);
    CCalcJob job(invoke);
    CCalcDlg dialog(job);
    EXPECT_EQ(dialog.DistanceResult()->text(), QStringLiteral("Enter both points."));
    EXPECT_FALSE(dialog.SaveMidpointButton()->isEnabled());

    // The far end of the same geodesic. The "4105.0" prefix fits its 4105086 m read in kilometres,
    // since no unit was written to this host.
    dialog.ToEdit()->setText(QStringLiteral("N77 01.918 W162 49.060"));
    EXPECT_TRUE(dialog.DistanceResult()->text().startsWith(QStringLiteral("Distance: 4105.0")));
    EXPECT_TRUE(dialog.SaveMidpointButton()->isEnabled());

    // Remembered for the next calculation, shown as the second point there.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The button is found by its accessible name. Clicking it fills this window's To field and
        // keeps From in the host for the next calculation.
        if (button->accessibleName() == QLatin1String("Remember From")) {
            button->click();
        }
    }
    EXPECT_EQ(dialog.ToEdit()->text(), QStringLiteral("N55 31.472 E106 03.052"));
    // A second job on the same host opens with an empty From and the remembered point as To.
    QBEX_INVOKE again = host.Invoke(QBEX_ROLE_LIST_CALCULATION);
    CCalcJob next(again);
    CCalcDlg second(next);
    EXPECT_TRUE(second.FromEdit()->text().isEmpty());
    EXPECT_EQ(second.ToEdit()->text(), QStringLiteral("N55 31.472 E106 03.052"));

    dialog.ToEdit()->setText(QStringLiteral("N0 30.000 E179 42.000"));
    dialog.FromEdit()->setText(QStringLiteral("N0 00.000 E000 00.000"));
    // For points almost opposite each other no distance is given, and the midpoint cannot be
    // saved.
    EXPECT_EQ(dialog.DistanceResult()->text(),
              QStringLiteral("The points are too nearly opposite each other."));
    EXPECT_FALSE(dialog.SaveMidpointButton()->isEnabled());
    // Nothing was saved in this test, so the host received no waypoint.
    EXPECT_TRUE(host.added.empty());
}

TEST(GpxSettingsWindow, EditsACopyOfTheExportSettings) {
    CGpxSettings settings;
    settings.importFolder = QStringLiteral("/in");
    settings.exportFolder = QStringLiteral("/out");
    CGpxSettingsDlg dialog(settings, CGpxSettingsDlg::EFor::Export);
    ExpectNamedControls(dialog);
    // The first line edit is the folder field; for Export it shows exportFolder.
    auto* folder = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(folder->text(), QStringLiteral("/out"));
    folder->setText(QStringLiteral(" /elsewhere "));
    dialog.findChild<QCheckBox*>()->setChecked(true);
    dialog.findChild<QSpinBox*>()->setValue(2);
    // Settings() returns the edited copy: the folder is trimmed, and importFolder is untouched
    // because this window is for export.
    const CGpxSettings edited = dialog.Settings();
    EXPECT_EQ(edited.exportFolder, QStringLiteral("/elsewhere"));
    EXPECT_EQ(edited.importFolder, QStringLiteral("/in"));
    EXPECT_TRUE(edited.encodeHints);
    EXPECT_EQ(edited.logsPerCache, 2);
    // "All" is the lowest value of the spin box.
    dialog.findChild<QSpinBox*>()->setValue(-1);
    EXPECT_EQ(dialog.findChild<QSpinBox*>()->text(), QStringLiteral("All"));

    CGpxSettingsDlg import(settings, CGpxSettingsDlg::EFor::Import);
    // The import window has no check box, and its folder field shows importFolder.
    EXPECT_EQ(import.findChild<QCheckBox*>(), nullptr);
    EXPECT_EQ(import.findChild<QLineEdit*>()->text(), QStringLiteral("/in"));
}

int main(int argc, char** argv) {
    // Offscreen unless a platform is already chosen, so the windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
