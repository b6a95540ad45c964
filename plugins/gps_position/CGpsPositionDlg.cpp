/*
 * Builds the GPS Position window as a form of selectable value labels above Use and Cancel. The
 * labels are refreshed from a receiver state and a CGpsPosition whenever the owner calls ShowState
 * or ShowLost. Both of those calls end in ShowPosition, which enables Use only while the position
 * holds a value. The averaging row is created only when the dialog is built with averaging;
 * otherwise m_averaging stays null.
 */
#include "CGpsPositionDlg.h"

#include "CGpsPosition.h"
#include "CGpsState.h"
#include "GpsText.h"
#include "NavMath.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A value label of the form, named for screen readers after its caption.
QLabel* AddRow(QFormLayout* form, const QString& caption, QWidget* parent) {
    auto* value = new QLabel(parent);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(value);
    // The accessible name drops the colon and any mnemonic ampersand, so "&Fix:" would be read as
    // "Fix".
    value->setAccessibleName(QString(caption).remove(u':').remove(u'&'));
    form->addRow(label, value);
    return value;
}

} // namespace

CGpsPositionDlg::CGpsPositionDlg(bool averaging, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("GPS Position"));
    auto* form = new QFormLayout;
    m_fix = AddRow(form, QStringLiteral("Fix:"), this);
    m_satellites = AddRow(form, QStringLiteral("Satellites:"), this);
    m_accuracy = AddRow(form, QStringLiteral("Accuracy:"), this);
    m_position = AddRow(form, QStringLiteral("Position:"), this);
    if (averaging) {
        m_averaging = AddRow(form, QStringLiteral("Averaged:"), this);
    }
    // Wide enough for the longest texts, so that the window keeps its size while they change.
    m_position->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("N00 00.000 W000 00.000  ")));
    m_accuracy->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("±000 m horizontal, ±000 m vertical ")));

    auto* buttons = new QDialogButtonBox(this);
    m_use = buttons->addButton(QStringLiteral("Use"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_use->setAccessibleName(QStringLiteral("Use"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    // Use has AcceptRole, so clicking it emits accepted and closes the dialog as Accepted. Cancel
    // closes it as rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);

    // Fills every label from an empty state and a fresh position, so the window never opens with
    // blank fields before the first report.
    ShowState(CGpsState{}, CGpsPosition(averaging));
}

void CGpsPositionDlg::ShowState(const CGpsState& state, const CGpsPosition& position) {
    m_fix->setText(FixText(state));
    m_satellites->setText(SatellitesText(state));
    m_accuracy->setText(AccuracyText(state));
    ShowPosition(position);
}

void CGpsPositionDlg::ShowLost(const CGpsPosition& position) {
    // Once the connection is gone, satellites and accuracy read "unknown". The position row shows
    // whatever position still holds.
    m_fix->setText(QStringLiteral("gpsd closed the connection"));
    m_satellites->setText(QStringLiteral("unknown"));
    m_accuracy->setText(QStringLiteral("unknown"));
    ShowPosition(position);
}

void CGpsPositionDlg::ShowPosition(const CGpsPosition& position) {
    const bool has = position.HasPosition();
    m_position->setText(has ? CoordinatesText(position.Latitude(), position.Longitude())
                            : QStringLiteral("none yet"));
    // Null unless the dialog was built with averaging.
    if (m_averaging) {
        m_averaging->setText(position.AveragingText());
    }
    m_use->setEnabled(has);
}
