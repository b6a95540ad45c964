#pragma once

#include "Geodesy.h"

#include <QDialog>

#include <optional>

class CCalcJob;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The Calculations window: a start point ("From", the record's position or typed) and a second
// point ("To", the remembered point or typed) above three pages: Projection (a new waypoint at a
// bearing and distance from the start point), Distance (distance and bearings between the
// points) and Midpoint (the point halfway along the geodesic). The results follow every
// keystroke; "Save Waypoint" stores the projected point or the midpoint and closes the window, so
// that the program shows the new record.
class CCalcDlg : public QDialog {
public:
    explicit CCalcDlg(CCalcJob& job, QWidget* parent = nullptr);

    // The pages, for tests and the documentation's pictures.
    enum class EPage { Projection, Distance, Midpoint };
    void ShowPage(EPage page);

    QLineEdit* FromEdit() const { return m_from; }
    QLineEdit* ToEdit() const { return m_to; }
    QLineEdit* BearingEdit() const { return m_bearing; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    QLineEdit* NameEdit() const { return m_name; }
    QLabel* ProjectionResult() const { return m_projected; }
    QLabel* DistanceResult() const { return m_distanceResult; }
    QLabel* MidpointResult() const { return m_midpoint; }
    QPushButton* SaveProjectionButton() const { return m_saveProjection; }
    QPushButton* SaveMidpointButton() const { return m_saveMidpoint; }

private:
    QWidget* MakeProjectionPage();
    QWidget* MakeDistancePage();
    QWidget* MakeMidpointPage();
    void Update();
    void SaveProjection();
    void SaveMidpoint();
    void RememberFrom();

    std::optional<qbgeodesy::GeoPoint> Point(const QLineEdit* edit) const;
    double UnitMetres() const;

    CCalcJob& m_job;
    QLineEdit* m_from = nullptr;
    QLabel* m_fromSource = nullptr;
    QLineEdit* m_to = nullptr;
    QLabel* m_toSource = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_bearing = nullptr;
    QLineEdit* m_distance = nullptr;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_projected = nullptr;
    QPushButton* m_saveProjection = nullptr;
    QLabel* m_distanceResult = nullptr;
    QLabel* m_midpoint = nullptr;
    QLineEdit* m_midpointName = nullptr;
    QPushButton* m_saveMidpoint = nullptr;
    QString m_fromText; // the record's position as first shown, to tell a typed one apart
    QString m_toText;
};
