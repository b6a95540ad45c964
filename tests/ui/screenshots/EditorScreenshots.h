#pragma once

#include <functional>

class CCacheDb;
class CCacheRecord;
class QWidget;

// Saves a window's picture under a name.
using SaveShot = std::function<void(QWidget&, const char*)>;

// Pictures of "Edit Record" (Info and Hints), "Edit Log Notes" (Log and Time) and the time dialog,
// on the record `cache` of `db`; nothing is stored.
void SaveEditorScreenshots(CCacheDb& db, CCacheRecord& cache, const SaveShot& save);
