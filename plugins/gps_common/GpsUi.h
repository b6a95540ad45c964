#pragma once

#include <QString>

// The GPS plug-ins show windows when a user is there: in a program with a QApplication, unless
// the environment variable QUARRYBOOK_GPS_FIXES is set. Without a user (command-line tools,
// scripted runs, tests) they show nothing, work through a fixed number of receiver reports and
// write what they found to stderr.

// True when there is a QApplication and QUARRYBOOK_GPS_FIXES is unset or empty.
bool GpsInteractive();

// Without a user: QUARRYBOOK_GPS_FIXES as a number from 1 up; 1 when it is not one.
int GpsReportsWanted();

// How long a run without a user waits for the receiver before it gives up.
constexpr int kGpsWaitMsec = 30000;

// A message: a box (warning icon when `problem`) with a user, otherwise "<title>: <text>" on
// stderr.
void GpsReport(const QString& title, const QString& text, bool problem);
