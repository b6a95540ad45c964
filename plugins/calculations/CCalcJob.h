#pragma once

#include "CoordText.h"
#include "Geodesy.h"

#include <qbex.h>

#include <QString>

#include <memory>
#include <optional>

class CPluginUi;

// One invocation of the Calculations plug-in, without windows: the start point (the queued
// record's position, when there is one), the second point remembered from an earlier invocation,
// the user's distance unit, the calculations, and new waypoints stored through add_record.
//
// With a user the window CCalcDlg works on it. Without one (no QApplication, or the environment
// variable QUARRYBOOK_CALC set) it runs the calculation QUARRYBOOK_CALC describes, one "key=value"
// per line, and writes the result as the summary:
//   action=project   from=<position>  bearing=<degrees>  distance=<number>  unit=<km|nmi|mi|m|ft>
//                    name=<waypoint name>   stores the projected waypoint
//   action=distance  from=<position>  to=<position>     distance and bearings
//   action=midpoint  from=<position>  to=<position>  save=1  name=<name>   the midpoint, stored
//                    with save=1
//   action=remember  from=<position>  remembers the point as the second point
// `from` defaults to the record, `to` to the remembered point, `unit` to the user's unit.
class CCalcJob {
public:
    explicit CCalcJob(QBEX_INVOKE& invoke);
    ~CCalcJob();
    CCalcJob(const CCalcJob&) = delete;
    CCalcJob& operator=(const CCalcJob&) = delete;

    int Run();
    // The calculation of a QUARRYBOOK_CALC text; 1 on success, 0 with a message otherwise.
    int RunScript(const QString& script);

    // The queued record's position and "WPT Name"; none in the list's role or without a record.
    std::optional<qbgeodesy::GeoPoint> RecordPoint() const { return m_recordPoint; }
    QString RecordLabel() const { return m_recordLabel; }

    // The second point remembered from an earlier calculation.
    std::optional<qbgeodesy::GeoPoint> RememberedPoint() const;
    QString RememberedLabel() const;
    void Remember(qbgeodesy::GeoPoint point, const QString& label);

    // The distance unit of the program's settings.
    qbcoord::EUnit UserUnit() const { return m_unit; }

    // "12.345 km": a distance in metres in `unit`.
    static QString DistanceText(double metres, qbcoord::EUnit unit);

    // Stores a new waypoint at `point` (with a generated ID; named `name` unless empty) whose
    // description says how it was found, and asks the host to show it. False when the host
    // refused it (it told the user).
    bool SaveWaypoint(qbgeodesy::GeoPoint point, const QString& name, const QString& description);
    // The ID of the last waypoint stored.
    QString SavedWpt() const { return m_savedWpt; }

    CPluginUi& Ui() { return *m_ui; }

private:
    QBEX_INVOKE& m_invoke;
    QString m_home;
    std::unique_ptr<CPluginUi> m_ui;
    std::optional<qbgeodesy::GeoPoint> m_recordPoint;
    QString m_recordLabel;
    qbcoord::EUnit m_unit = qbcoord::EUnit::Kilometres;
    QString m_savedWpt;
};
