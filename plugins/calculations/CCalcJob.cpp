/*
 * Holds one invocation of the Calculations plug-in. The constructor reads the user's distance unit
 * and, in the record view's role, the record's position and label; Run then opens CCalcDlg or,
 * when QUARRYBOOK_CALC is set or no user can be asked, hands the text to RunScript. The remembered
 * second point lives in the host settings under the plug-in's section and is reread on each
 * request, so the dialog and scripts see the same value. New waypoints go through the host's
 * init_record and add_record callbacks, and SaveWaypoint keeps the new ID for the reports.
 */
#include "CCalcJob.h"

#include "CCalcDlg.h"
#include "CHostSettings.h"
#include "CPluginUi.h"
#include "CRecordMapper.h"
#include "PositionLinks.h"

#include <QMap>

namespace {

const QString kTitle = QStringLiteral("Calculations");
// The plug-in's own section of the program's settings: the remembered second point.
const QString kSection = QStringLiteral("Calculations");

QString Degrees(double value) {
    return QString::number(value, 'f', 1) + QChar(0x00B0);
}

// Lines without '=' or starting with it are skipped; keys are trimmed and lower-cased, values only
// trimmed, and a repeated key keeps its last value. Example: " Unit = NMI " gives the key "unit"
// with the value "NMI".
QMap<QString, QString> ScriptValues(const QString& script) {
    QMap<QString, QString> values;
    for (const QString& line : script.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return values;
}

} // namespace

CCalcJob::CCalcJob(QBEX_INVOKE& invoke)
    : m_invoke(invoke),
      m_home(invoke.app_folder ? QString::fromUtf16(invoke.app_folder) : QString()),
      m_ui(std::make_unique<CPluginUi>(kTitle, m_home)) {
    m_unit = qbcoord::UnitFromSetting(CHostSettings(m_home).DistanceUnit());
    // The record view hands over the record on display; the list hands over none.
    if (invoke.role == QBEX_ROLE_CALCULATION && invoke.get_record) {
        QBEX_RECORD record{};
        record.version = 1;
        // A record without a position leaves both the point and the label unset, so the dialog's
        // From field starts empty.
        if (invoke.get_record(&record) && qbposition::HasPosition(record.lat, record.lon)) {
            m_recordPoint = qbgeodesy::GeoPoint{record.lat, record.lon};
            // Trimmed so that a record with only an ID or only a name carries no stray space.
            m_recordLabel =
                (CRecordMapper::Get(record.wpt) + u' ' + CRecordMapper::Get(record.name)).trimmed();
        }
        // The record's strings are freed whether or not get_record succeeded.
        qbex_record_free_strings(&record);
    }
}

CCalcJob::~CCalcJob() = default;

int CCalcJob::Run() {
    const QString script = qEnvironmentVariable("QUARRYBOOK_CALC");
    // A script in the environment wins even when a user could be asked; a blank one with no user
    // still goes to RunScript, which reports that no action is named.
    if (!script.trimmed().isEmpty() || !CPluginUi::Interactive())
        return RunScript(script);
    CCalcDlg dialog(*this);
    dialog.exec();
    // Run returns 1 however the window was closed.
    return 1;
}

std::optional<qbgeodesy::GeoPoint> CCalcJob::RememberedPoint() const {
    qbgeodesy::GeoPoint point;
    // Reread from the settings on each call, so a point just remembered by the dialog or a script
    // counts at once; an absent or unparseable entry means none.
    if (qbcoord::Parse(CHostSettings(m_home).ReadText(kSection, QStringLiteral("Position")), point))
        return point;
    return std::nullopt;
}

QString CCalcJob::RememberedLabel() const {
    return CHostSettings(m_home).ReadText(kSection, QStringLiteral("Label"));
}

void CCalcJob::Remember(qbgeodesy::GeoPoint point, const QString& label) {
    // Example: 47.5, -122.25 is written as "47.500000000 -122.250000000", which Parse reads back
    // through its signed-pair form.
    CHostSettings store(m_home);
    // Decimal degrees to nine places (0.1 mm), finer than the display form's minutes.
    store.WriteText(kSection, QStringLiteral("Position"),
                    QStringLiteral("%1 %2").arg(point.lat, 0, 'f', 9).arg(point.lon, 0, 'f', 9));
    store.WriteText(kSection, QStringLiteral("Label"), label);
}

QString CCalcJob::DistanceText(double metres, qbcoord::EUnit unit) {
    // Three decimals in the given unit: 12345 m in kilometres gives "12.345 km".
    return QString::number(metres / qbcoord::MetresPer(unit), 'f', 3) + u' ' +
           qbcoord::UnitName(unit);
}

bool CCalcJob::SaveWaypoint(qbgeodesy::GeoPoint point, const QString& name,
                            const QString& description) {
    // Without the host's record callbacks nothing can be stored, and false is returned before any
    // record is set up.
    if (!m_invoke.init_record || !m_invoke.add_record)
        return false;
    QBEX_RECORD record{};
    record.version = 3;
    m_invoke.init_record(&record, 1);
    bool ok = true;
    // A blank name is not written, so the record keeps the name init_record gave it.
    if (!name.trimmed().isEmpty())
        ok = CRecordMapper::Set(record.name, name.trimmed());
    ok = ok && CRecordMapper::Set(record.descr, description);
    record.lat = point.lat;
    record.lon = point.lon;
    // Each step runs only when the ones before it succeeded; show_saved and m_savedWpt change only
    // on success, and the strings are freed on every path past init_record.
    ok = ok && m_invoke.add_record(&record) != 0;
    if (ok) {
        m_savedWpt = CRecordMapper::Get(record.wpt);
        m_invoke.show_saved = 1;
    }
    qbex_record_free_strings(&record);
    return ok;
}

int CCalcJob::RunScript(const QString& script) {
    const QMap<QString, QString> v = ScriptValues(script);
    auto fail = [this](const QString& text) {
        m_ui->Report(text, true);
        return 0;
    };
    auto point = [&](const QString& key, std::optional<qbgeodesy::GeoPoint> fallback,
                     qbgeodesy::GeoPoint& out) {
        // A key that is present must parse and never falls back; only an absent key takes the
        // fallback, and an absent key without a fallback fails.
        if (v.contains(key))
            return qbcoord::Parse(v.value(key), out);
        if (!fallback)
            return false;
        out = *fallback;
        return true;
    };
    const QString action = v.value(QStringLiteral("action"));
    qbgeodesy::GeoPoint from;
    // Checks run in this order: action named, action known, start point; the first failure is the
    // one reported.
    if (action.isEmpty())
        return fail(QStringLiteral("Nothing to calculate (QUARRYBOOK_CALC names no action)."));
    static const QStringList kActions = {QStringLiteral("project"), QStringLiteral("distance"),
                                         QStringLiteral("midpoint"), QStringLiteral("remember")};
    if (!kActions.contains(action))
        return fail(QStringLiteral("Unknown calculation \"%1\".").arg(action));
    if (!point(QStringLiteral("from"), m_recordPoint, from))
        return fail(QStringLiteral("The start point is missing or not a position."));

    if (action == QLatin1String("project")) {
        double bearing = 0, distance = 0;
        qbcoord::EUnit unit = m_unit;
        // The unit is replaced only when the key is given, and then it must name a known unit;
        // otherwise it stays the user's.
        if (!qbcoord::ParseNumber(v.value(QStringLiteral("bearing")), bearing) ||
            !qbcoord::ParseNumber(v.value(QStringLiteral("distance")), distance) ||
            (v.contains(QStringLiteral("unit")) &&
             !qbcoord::UnitFromName(v.value(QStringLiteral("unit")), unit)))
            return fail(QStringLiteral("The bearing, distance or unit is not valid."));
        const qbgeodesy::GeoPoint to =
            qbgeodesy::Direct(from, bearing, distance * qbcoord::MetresPer(unit)).end;
        // The distance text converts back into the same unit: distance=5 with unit=nmi gives 9260
        // m and then "5.000 nmi".
        const QString how = QStringLiteral("Projected from %1: %2, %3.")
                                .arg(qbcoord::Format(from), Degrees(bearing),
                                     DistanceText(distance * qbcoord::MetresPer(unit), unit));
        if (!SaveWaypoint(to, v.value(QStringLiteral("name")), how))
            return fail(QStringLiteral("The projected waypoint was not stored."));
        m_ui->Report(QStringLiteral("%1 stored at %2.").arg(m_savedWpt, qbcoord::Format(to)),
                     false);
        return 1;
    }
    if (action == QLatin1String("remember")) {
        // Remember needs no second point; its label defaults to the record's label when no label
        // key is given.
        Remember(from, v.value(QStringLiteral("label"), m_recordLabel));
        m_ui->Report(QStringLiteral("%1 is the second point.").arg(qbcoord::Format(from)), false);
        return 1;
    }
    qbgeodesy::GeoPoint to;
    // Only distance and midpoint reach this point, so the remembered point is read only when one
    // of them needs it.
    if (!point(QStringLiteral("to"), RememberedPoint(), to))
        return fail(QStringLiteral("The second point is missing or not a position."));
    if (action == QLatin1String("distance")) {
        const qbgeodesy::InverseResult line = qbgeodesy::Inverse(from, to);
        if (!line.converged)
            return fail(QStringLiteral("The points are too nearly opposite each other."));
        m_ui->Report(QStringLiteral("%1, bearing %2, arriving at %3.")
                         .arg(DistanceText(line.distance, m_unit), Degrees(line.initialAzimuth),
                              Degrees(line.finalAzimuth)),
                     false);
        return 1;
    }
    // What is left is the midpoint.
    qbgeodesy::GeoPoint middle;
    if (!qbgeodesy::Midpoint(from, to, middle))
        return fail(QStringLiteral("The points are too nearly opposite each other."));
    // The midpoint is stored only when save is exactly "1"; otherwise it is only reported.
    if (v.value(QStringLiteral("save")) == QLatin1String("1") &&
        !SaveWaypoint(middle, v.value(QStringLiteral("name")),
                      QStringLiteral("Midpoint of %1 and %2.")
                          .arg(qbcoord::Format(from), qbcoord::Format(to))))
        return fail(QStringLiteral("The midpoint was not stored."));
    m_ui->Report(QStringLiteral("Midpoint %1.").arg(qbcoord::Format(middle)), false);
    return 1;
}
