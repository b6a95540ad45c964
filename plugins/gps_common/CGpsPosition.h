#pragma once

#include "CFixAverager.h"
#include "CGpsState.h"

#include <QString>

// The position the GPS Position plug-in would deliver: the latest fix, or with averaging the
// mean of every fix seen since the window opened. No widgets.
class CGpsPosition {
public:
    explicit CGpsPosition(bool averaging) : m_averaging(averaging) {}

    // A new fix of the receiver (the session's NewFix); states without a fix are ignored.
    void AddFix(const CGpsState& state);
    // The receiver lost its fix or gpsd went away: a single fix is no longer where the user
    // stands; averaged fixes stay, since they were taken where the user stood.
    void FixLost();

    bool Averaging() const { return m_averaging; }
    bool HasPosition() const;
    double Latitude() const;
    double Longitude() const;
    const CFixAverager& Averager() const { return m_averager; }

    // "N48 07.100 E011 34.567", with averaging followed by " (average of 8 fixes, spread 11.1 m)";
    // empty without a position.
    QString Text() const;
    // "8 fixes, spread 11.1 m" (averaging only).
    QString AveragingText() const;

private:
    bool m_averaging;
    bool m_current = false;
    double m_lat = 0.0, m_lon = 0.0;
    CFixAverager m_averager;
};
