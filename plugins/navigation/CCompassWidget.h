#pragma once

#include <QWidget>

// A north-up compass rose with a needle pointing along a bearing; without a bearing it shows no
// needle and says there is no fix.
class CCompassWidget : public QWidget {
    Q_OBJECT
public:
    explicit CCompassWidget(QWidget* parent = nullptr);

    // Degrees clockwise from true north.
    void SetBearing(double bearing);
    void ClearBearing();
    bool HasBearing() const { return m_hasBearing; }
    double Bearing() const { return m_bearing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hasBearing = false;
    double m_bearing = 0.0;
};
