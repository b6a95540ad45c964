/*
 * Builds the Navigation dialog once in the constructor and afterwards only rewrites its labels:
 * ShowState recomputes distance and bearing from each receiver position to the fixed target and
 * turns the compass, while ShowLost and any state without a fix go through ShowNoFix, which blanks
 * both values and clears the needle.
 */
#include "CNavigationWnd.h"

#include "CCompassWidget.h"
#include "CGpsState.h"
#include "GpsText.h"
#include "NavMath.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* AddRow(QFormLayout* form, const QString& caption, QWidget* parent) {
    auto* value = new QLabel(parent);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(value);
    // The caption without its colon names the value for screen readers: "Distance:" becomes
    // "Distance".
    value->setAccessibleName(QString(caption).remove(u':'));
    form->addRow(label, value);
    return value;
}

} // namespace

CNavigationWnd::CNavigationWnd(const CNavigationTarget& target, int units, QWidget* parent)
    : QDialog(parent), m_target(target), m_units(units), m_compass(new CCompassWidget(this)) {
    setWindowTitle(QStringLiteral("Navigation"));
    auto* title = new QLabel(this);
    // The name is added only when it says something beyond the waypoint code.
    const QString name = target.name.isEmpty() || target.name == target.wpt
                             ? target.wpt
                             : target.wpt + QStringLiteral(" ") + target.name;
    title->setText(name + u'\n' + CoordinatesText(target.lat, target.lon));
    title->setWordWrap(true);
    title->setAccessibleName(QStringLiteral("Target"));

    auto* form = new QFormLayout;
    m_distance = AddRow(form, QStringLiteral("Distance:"), this);
    m_bearing = AddRow(form, QStringLiteral("Bearing:"), this);
    m_status = AddRow(form, QStringLiteral("GPS:"), this);
    m_satellites = AddRow(form, QStringLiteral("Satellites:"), this);
    m_accuracy = AddRow(form, QStringLiteral("Accuracy:"), this);
    QFont large = m_distance->font();
    // Distance and bearing are bold and 1.6 times the label font: a 10-point font becomes 16
    // points.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    m_distance->setFont(large);
    m_bearing->setFont(large);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_compass, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Fills the labels from a default state before any report arrives.
    ShowState(CGpsState{});
}

void CNavigationWnd::ShowState(const CGpsState& state) {
    m_satellites->setText(SatellitesText(state));
    m_accuracy->setText(AccuracyText(state));
    if (!state.HasFix()) {
        // A receiver never seen gets its own status text; any other state without a fix reads "No
        // GPS fix".
        ShowNoFix(state.mode == CGpsState::NotSeen ? FixText(state) : QStringLiteral("No GPS fix"));
        return;
    }
    const CCourse course = CourseBetween(state.lat, state.lon, m_target.lat, m_target.lon);
    m_distance->setText(DistanceText(course.distance, m_units));
    // A bearing of 359.6 is shown as "0°" with its compass point beside it.
    m_bearing->setText(QStringLiteral("%1° %2")
                           .arg(std::lround(course.bearing) % 360)
                           .arg(CompassPoint(course.bearing)));
    m_compass->SetBearing(course.bearing);
    m_status->setText(FixText(state));
}

void CNavigationWnd::ShowLost() {
    m_satellites->setText(QStringLiteral("unknown"));
    m_accuracy->setText(QStringLiteral("unknown"));
    ShowNoFix(QStringLiteral("gpsd closed the connection"));
}

void CNavigationWnd::ShowNoFix(const QString& status) {
    // Both values are dashed so that no distance from an earlier fix stays on screen.
    m_distance->setText(QStringLiteral("–"));
    m_bearing->setText(QStringLiteral("–"));
    m_compass->ClearBearing();
    m_status->setText(status);
}

// These read the labels back as shown, for checking what the window displays.
QString CNavigationWnd::DistanceShown() const {
    return m_distance->text();
}

QString CNavigationWnd::StatusShown() const {
    return m_status->text();
}
