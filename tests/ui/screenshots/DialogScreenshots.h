#pragma once

#include "EditorScreenshots.h"

class CCacheDb;
class CCacheRecord;

// Pictures of the database, category, option list, bookmark, preference and travel bug dialogs,
// on the database `db` with the record `cache`; the dialogs are cancelled, nothing is stored
// beyond the sample travel bug and database they show.
void SaveDialogScreenshots(CCacheDb& db, CCacheRecord& cache, const SaveShot& save);
