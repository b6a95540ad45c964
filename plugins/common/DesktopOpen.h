#pragma once

#include <QString>

// Handing addresses to the desktop, for the plug-ins that show a position or a web page.
//
// When the environment variable QUARRYBOOK_OPEN_LOG names a file, nothing is opened: each
// address is appended to that file as one line instead (tests and scripted runs, where no
// browser or map may start).
namespace qbdesktop {

// True when the desktop has a program for links of `scheme` ("geo"): asks
// "xdg-mime query default x-scheme-handler/<scheme>"; false when xdg-mime is missing, fails or
// names no program.
bool HasSchemeHandler(const QString& scheme);

// Opens `address` with the desktop's program for it (Qt's desktop services with a GUI
// application, else "xdg-open"). False with `error` set when that fails.
bool Open(const QString& address, QString& error);

} // namespace qbdesktop
