#pragma once

#include <QDialog>

class CCompassWidget;
class QLabel;
struct CGpsState;

// The record a compass leads to.
struct CNavigationTarget {
    QString wpt, name;
    double lat = 0.0, lon = 0.0;
};

// The Navigation window: distance and bearing to the target from the receiver's position, and a
// compass whose needle points there; without a fix it says so. The window only shows: the owner
// feeds it each receiver report.
class CNavigationWnd : public QDialog {
    Q_OBJECT
public:
    // `units`: the host's distance unit (0 kilometres, 1 nautical miles, 2 statute miles).
    CNavigationWnd(const CNavigationTarget& target, int units, QWidget* parent = nullptr);

    void ShowState(const CGpsState& state);
    // gpsd closed the connection.
    void ShowLost();

    const CCompassWidget* Compass() const { return m_compass; }
    QString DistanceShown() const;
    QString StatusShown() const;

private:
    void ShowNoFix(const QString& status);

    CNavigationTarget m_target;
    int m_units;
    CCompassWidget* m_compass;
    QLabel* m_distance;
    QLabel* m_bearing;
    QLabel* m_status;
    QLabel* m_satellites;
    QLabel* m_accuracy;
};
