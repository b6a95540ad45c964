/*
 * Keeps the receiver's latest fix and, when built with averaging, feeds every fix to a
 * CFixAverager as well. The averaging flag, fixed at construction, decides whether the getters and
 * texts report the single fix or the average.
 */
#include "CGpsPosition.h"

#include "NavMath.h"

void CGpsPosition::AddFix(const CGpsState& state) {
    if (!state.HasFix()) {
        return;
    }
    m_current = true;
    m_lat = state.lat;
    m_lon = state.lon;
    if (m_averaging) {
        m_averager.Add(state.lat, state.lon);
    }
}

void CGpsPosition::FixLost() {
    // Only the single-fix position is dropped; with averaging, HasPosition still counts the
    // averager's fixes.
    m_current = false;
}

bool CGpsPosition::HasPosition() const {
    return m_averaging ? m_averager.Count() > 0 : m_current;
}

double CGpsPosition::Latitude() const {
    return m_averaging ? m_averager.Latitude() : m_lat;
}

double CGpsPosition::Longitude() const {
    return m_averaging ? m_averager.Longitude() : m_lon;
}

QString CGpsPosition::AveragingText() const {
    const int count = m_averager.Count();
    // With one fix this reads "1 fix, spread 0.0 m", since the spread is 0 below two fixes.
    return QStringLiteral("%1 %2, spread %3 m")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("fix") : QStringLiteral("fixes"))
        .arg(m_averager.SpreadMetres(), 0, 'f', 1);
}

QString CGpsPosition::Text() const {
    if (!HasPosition()) {
        return QString();
    }
    QString text = CoordinatesText(Latitude(), Longitude());
    if (m_averaging) {
        text += QStringLiteral(" (average of %1)").arg(AveragingText());
    }
    return text;
}
