#pragma once

// Makes the home folder's files as the program's start makes them, after the travel bug
// inventory and before the settings, in this order: the database folder (a failure shows later,
// when a database cannot be opened), the plug-in folder with the plug-ins that come with the
// program brought up to date, the cache type file (loaded once and let go, so that a first
// start writes it) and the log template (a missing or empty file is written with the default
// template). The program and the command-line tool both start with it, so a first run of
// either leaves the same home folder.
void MakeHomeFolderFiles();
