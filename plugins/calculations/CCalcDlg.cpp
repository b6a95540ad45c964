/*
 * Builds the Calculations dialog and recomputes its results on every edit. The constructor creates
 * the two point fields, fills them from the job's record point and remembered point, builds the
 * three tab pages, and only then connects each edit's and the unit box's change signal to Update.
 * Update parses the fields, recomputes projection, distance and midpoint through qbgeodesy, and
 * enables the two save buttons. The save handlers parse the fields again and hand the result to
 * CCalcJob::SaveWaypoint, closing the dialog only when it is stored. m_fromText and m_toText hold
 * the texts first put in the point fields, and Update compares against them to choose the source
 * captions.
 */
#include "CCalcDlg.h"

#include "CCalcJob.h"
#include "CoordText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order of the unit box's items: UnitMetres maps the box's current index back into this array,
// so the two must stay in step.
const qbcoord::EUnit kUnits[] = {qbcoord::EUnit::Kilometres, qbcoord::EUnit::Metres,
                                 qbcoord::EUnit::StatuteMiles, qbcoord::EUnit::Feet,
                                 qbcoord::EUnit::NauticalMiles};

// A line edit with its label as buddy and accessible name.
QLineEdit* AddField(QFormLayout* form, const QString& caption, const QString& name) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(name);
    auto* label = new QLabel(caption);
    // Buddying the label makes the ampersand in the caption a shortcut that moves focus to the
    // edit.
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

QLabel* ResultLabel(const QString& name) {
    auto* label = new QLabel;
    label->setAccessibleName(name);
    // Selectable so that a result can be copied out; wrapping lets the three-line distance text
    // fit the page.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

QString Degrees(double value) {
    // One decimal and a degree sign: 45.26 gives "45.3°".
    return QString::number(value, 'f', 1) + QChar(0x00B0);
}

} // namespace

CCalcDlg::CCalcDlg(CCalcJob& job, QWidget* parent) : QDialog(parent), m_job(job) {
    setWindowTitle(QStringLiteral("Calculations"));
    auto* layout = new QVBoxLayout(this);
    auto* points = new QFormLayout;
    m_from = AddField(points, QStringLiteral("&From:"), QStringLiteral("From"));
    m_fromSource = ResultLabel(QStringLiteral("Start point"));
    points->addRow(QString(), m_fromSource);
    m_to = AddField(points, QStringLiteral("&To:"), QStringLiteral("To"));
    m_toSource = ResultLabel(QStringLiteral("Second point"));
    points->addRow(QString(), m_toSource);
    layout->addLayout(points);

    // The texts are set before any textChanged connection exists, so no Update runs while
    // m_bearing, m_distance and m_unit are still null; m_fromText and m_toText stay empty when the
    // job has no such point.
    if (const auto start = job.RecordPoint())
        m_fromText = qbcoord::Format(*start);
    if (const auto second = job.RememberedPoint())
        m_toText = qbcoord::Format(*second);
    m_from->setText(m_fromText);
    m_to->setText(m_toText);
    m_from->setPlaceholderText(QStringLiteral("N47 30.000 W122 15.000"));
    m_to->setPlaceholderText(QStringLiteral("N47 30.000 W122 15.000"));

    m_pages = new QTabWidget;
    m_pages->setAccessibleName(QStringLiteral("Calculation"));
    // The pages must be made before the connections below, because MakeProjectionPage creates
    // m_bearing, m_distance and m_unit, which the loop connects and Update reads.
    m_pages->addTab(MakeProjectionPage(), QStringLiteral("Projection"));
    m_pages->addTab(MakeDistancePage(), QStringLiteral("Distance"));
    m_pages->addTab(MakeMidpointPage(), QStringLiteral("Midpoint"));
    layout->addWidget(m_pages, 1);

    auto* buttons = new QDialogButtonBox;
    auto* remember =
        buttons->addButton(QStringLiteral("&Remember From"), QDialogButtonBox::ActionRole);
    remember->setAccessibleName(QStringLiteral("Remember From"));
    remember->setToolTip(QStringLiteral("Keep the start point as the second point of later "
                                        "calculations"));
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    connect(remember, &QPushButton::clicked, this, [this] { RememberFrom(); });
    // Close has the reject role, so it ends the dialog through reject without saving anything.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QLineEdit* edit : {m_from, m_to, m_bearing, m_distance})
        connect(edit, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { Update(); });
    // One pass so that the captions, results and buttons match the prefilled points before the
    // dialog is shown.
    Update();
}

QWidget* CCalcDlg::MakeProjectionPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_bearing = AddField(form, QStringLiteral("&Bearing (degrees):"), QStringLiteral("Bearing"));
    auto* distanceRow = new QHBoxLayout;
    m_distance = new QLineEdit;
    m_distance->setAccessibleName(QStringLiteral("Distance"));
    m_unit = new QComboBox;
    m_unit->setAccessibleName(QStringLiteral("Unit"));
    for (const qbcoord::EUnit unit : kUnits)
        m_unit->addItem(qbcoord::UnitName(unit));
    // The job's unit comes from UnitFromSetting, which yields kilometres, nautical miles or
    // statute miles, all items of the box, so this text matches one of them.
    m_unit->setCurrentText(qbcoord::UnitName(m_job.UserUnit()));
    distanceRow->addWidget(m_distance, 1);
    distanceRow->addWidget(m_unit);
    auto* distanceLabel = new QLabel(QStringLiteral("&Distance:"));
    distanceLabel->setBuddy(m_distance);
    form->addRow(distanceLabel, distanceRow);
    m_name = AddField(form, QStringLiteral("&Name:"), QStringLiteral("Name"));
    m_name->setPlaceholderText(QStringLiteral("the new waypoint ID"));
    m_projected = ResultLabel(QStringLiteral("Projected point"));
    form->addRow(QStringLiteral("Projected:"), m_projected);
    m_saveProjection = new QPushButton(QStringLiteral("&Save Waypoint"));
    m_saveProjection->setAccessibleName(QStringLiteral("Save projected waypoint"));
    connect(m_saveProjection, &QPushButton::clicked, this, [this] { SaveProjection(); });
    form->addRow(QString(), m_saveProjection);
    return page;
}

QWidget* CCalcDlg::MakeDistancePage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_distanceResult = ResultLabel(QStringLiteral("Distance and bearings"));
    form->addRow(m_distanceResult);
    return page;
}

QWidget* CCalcDlg::MakeMidpointPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_midpoint = ResultLabel(QStringLiteral("Midpoint"));
    form->addRow(QStringLiteral("Midpoint:"), m_midpoint);
    m_midpointName = AddField(form, QStringLiteral("N&ame:"), QStringLiteral("Midpoint name"));
    m_midpointName->setPlaceholderText(QStringLiteral("the new waypoint ID"));
    m_saveMidpoint = new QPushButton(QStringLiteral("Save &Waypoint"));
    m_saveMidpoint->setAccessibleName(QStringLiteral("Save midpoint waypoint"));
    connect(m_saveMidpoint, &QPushButton::clicked, this, [this] { SaveMidpoint(); });
    form->addRow(QString(), m_saveMidpoint);
    return page;
}

void CCalcDlg::ShowPage(EPage page) {
    m_pages->setCurrentIndex(int(page));
}

// Empty or unparseable text yields nullopt, which Update and the save handlers treat as no point.
std::optional<qbgeodesy::GeoPoint> CCalcDlg::Point(const QLineEdit* edit) const {
    qbgeodesy::GeoPoint point;
    if (qbcoord::Parse(edit->text(), point))
        return point;
    return std::nullopt;
}

double CCalcDlg::UnitMetres() const {
    const int index = m_unit->currentIndex();
    // An index outside kUnits, such as -1 for a box with no current item, falls back to the user's
    // unit. Example: index 2 is StatuteMiles, giving 1609.344.
    return qbcoord::MetresPer(index >= 0 && index < int(std::size(kUnits)) ? kUnits[index]
                                                                           : m_job.UserUnit());
}

void CCalcDlg::Update() {
    const auto from = Point(m_from);
    const auto to = Point(m_to);
    // The caption names the record only while the From text is still exactly what was first shown
    // and the record has a label; any edit, even one giving the same position in another form,
    // makes it "Typed position".
    m_fromSource->setText(!from ? QStringLiteral("Type a position.")
                          : m_from->text() == m_fromText && !m_job.RecordLabel().isEmpty()
                              ? m_job.RecordLabel()
                              : QStringLiteral("Typed position"));
    m_toSource->setText(!to ? QStringLiteral("Type a position, or remember one with "
                                             "\"Remember From\".")
                        : m_to->text() == m_toText && !m_job.RememberedLabel().isEmpty()
                            ? m_job.RememberedLabel()
                            : QStringLiteral("Typed position"));

    double bearing = 0, distance = 0;
    // Projection needs only the start point, not the second one; ParseNumber takes a comma as
    // decimal point, so a bearing of "45,5" reads as 45.5.
    const bool projection = from && qbcoord::ParseNumber(m_bearing->text(), bearing) &&
                            qbcoord::ParseNumber(m_distance->text(), distance);
    if (projection) {
        // The distance is converted to metres by the chosen unit: 2 in nautical miles gives 3704
        // m.
        const auto end = qbgeodesy::Direct(*from, bearing, distance * UnitMetres());
        m_projected->setText(qbcoord::Format(end.end));
    } else {
        m_projected->setText(QStringLiteral("Enter a start point, bearing and distance."));
    }
    m_saveProjection->setEnabled(projection);

    std::optional<qbgeodesy::InverseResult> line;
    // Inverse runs only when both points parse, so no line means a point is missing, while a line
    // that did not converge means the points are nearly opposite each other.
    if (from && to)
        line = qbgeodesy::Inverse(*from, *to);
    if (!line) {
        m_distanceResult->setText(QStringLiteral("Enter both points."));
        m_midpoint->setText(QStringLiteral("Enter both points."));
    } else if (!line->converged) {
        m_distanceResult->setText(QStringLiteral("The points are too nearly opposite each other."));
        m_midpoint->setText(m_distanceResult->text());
    } else {
        m_distanceResult->setText(
            QStringLiteral("Distance: %1\nBearing: %2\nBearing on arrival: %3")
                .arg(CCalcJob::DistanceText(line->distance, m_job.UserUnit()),
                     Degrees(line->initialAzimuth), Degrees(line->finalAzimuth)));
        qbgeodesy::GeoPoint middle;
        qbgeodesy::Midpoint(*from, *to, middle);
        m_midpoint->setText(qbcoord::Format(middle));
    }
    // The midpoint can be saved only when the distance computation converged.
    m_saveMidpoint->setEnabled(line && line->converged);
}

void CCalcDlg::SaveProjection() {
    const auto from = Point(m_from);
    double bearing = 0, distance = 0;
    // The fields are parsed again rather than taken from the last Update, and nothing happens when
    // one no longer parses.
    if (!from || !qbcoord::ParseNumber(m_bearing->text(), bearing) ||
        !qbcoord::ParseNumber(m_distance->text(), distance))
        return;
    const auto end = qbgeodesy::Direct(*from, bearing, distance * UnitMetres());
    // The description keeps the distance as typed, trimmed, followed by the unit's name from the
    // box.
    const QString how = QStringLiteral("Projected from %1: %2, %3 %4.")
                            .arg(qbcoord::Format(*from), Degrees(bearing),
                                 m_distance->text().trimmed(), m_unit->currentText());
    // The dialog closes only when the job stored the waypoint; when the host refuses it, the
    // dialog stays open with its fields intact.
    if (m_job.SaveWaypoint(end.end, m_name->text(), how))
        accept();
}

void CCalcDlg::SaveMidpoint() {
    const auto from = Point(m_from);
    const auto to = Point(m_to);
    qbgeodesy::GeoPoint middle;
    // Nothing is stored when either point is missing or Midpoint reports that it found no point.
    if (!from || !to || !qbgeodesy::Midpoint(*from, *to, middle))
        return;
    const QString how =
        QStringLiteral("Midpoint of %1 and %2.").arg(qbcoord::Format(*from), qbcoord::Format(*to));
    if (m_job.SaveWaypoint(middle, m_midpointName->text(), how))
        accept();
}

void CCalcDlg::RememberFrom() {
    const auto from = Point(m_from);
    if (!from)
        return;
    // The record's label goes with the point only when From is unchanged; a typed start point is
    // remembered with an empty label.
    const QString label = m_from->text() == m_fromText ? m_job.RecordLabel() : QString();
    m_job.Remember(*from, label);
    // m_toText is set before setText because setText fires textChanged and thus Update, which must
    // already see the To text as the remembered one to show the remembered label.
    m_toText = qbcoord::Format(*from);
    m_to->setText(m_toText);
    Update();
}
