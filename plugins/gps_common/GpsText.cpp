/*
 * Turns a CGpsState into short status texts for the fix, the satellites and the estimated
 * accuracy; values the receiver did not report read "unknown".
 */
#include "GpsText.h"

#include <QStringList>

#include <cmath>

QString FixText(const CGpsState& state) {
    switch (state.mode) {
    case CGpsState::Fix3D:
        // A 2D or 3D mode whose position is missing or out of range still reads "No fix".
        return state.HasFix() ? QStringLiteral("3D fix") : QStringLiteral("No fix");
    case CGpsState::Fix2D:
        return state.HasFix() ? QStringLiteral("2D fix") : QStringLiteral("No fix");
    case CGpsState::NoFix:
        return QStringLiteral("No fix");
    // Covers NotSeen and any mode number outside the enum.
    default:
        return QStringLiteral("Waiting for the receiver");
    }
}

QString SatellitesText(const CGpsState& state) {
    // -1 marks a count that was not reported; only reported counts are listed, e.g. 7 used and -1
    // visible give "7 used".
    if (state.satellitesUsed < 0 && state.satellitesVisible < 0) {
        return QStringLiteral("unknown");
    }
    QStringList parts;
    if (state.satellitesUsed >= 0) {
        parts << QStringLiteral("%1 used").arg(state.satellitesUsed);
    }
    if (state.satellitesVisible >= 0) {
        parts << QStringLiteral("%1 in view").arg(state.satellitesVisible);
    }
    return parts.join(QStringLiteral(", "));
}

QString AccuracyText(const CGpsState& state) {
    QStringList parts;
    if (std::isfinite(state.eph)) {
        // Rounded to whole metres: an eph of 4.6 gives "±5 m horizontal".
        parts << QStringLiteral("±%1 m horizontal").arg(std::lround(state.eph));
    }
    if (std::isfinite(state.epv)) {
        parts << QStringLiteral("±%1 m vertical").arg(std::lround(state.epv));
    }
    return parts.isEmpty() ? QStringLiteral("unknown") : parts.join(QStringLiteral(", "));
}
