#pragma once

#include "CGpsState.h"

#include <QString>

// The receiver's state in words, as the GPS windows and the runs without a user show it.

// "3D fix", "2D fix", "No fix" or "Waiting for the receiver".
QString FixText(const CGpsState& state);
// "7 used, 11 in view"; "unknown" before the receiver named them.
QString SatellitesText(const CGpsState& state);
// "±4 m horizontal, ±9 m vertical", leaving out what the receiver does not estimate; "unknown"
// when it estimates neither.
QString AccuracyText(const CGpsState& state);
