#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <memory>

class CAppSettings;
class CCacheDb;
class CCacheRecord;
class COptionList;

// A temporary home folder for a benchmark program: QUARRYBOOK_HOME points at it (and XDG_CACHE_HOME
// at its folder "Cache"), the settings (store defaults) and the three option lists are installed as
// the global objects. Everything is removed when the object goes.
class BenchHome {
public:
    BenchHome();
    ~BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    CAppSettings& Settings() { return *m_settings; }
    // Installs this home's settings and option lists as the global objects again (after a program
    // run in this process removed its own).
    void InstallGlobals();

    // Opens (creating) the database `name` in DB_Files; the caller owns it.
    std::unique_ptr<CCacheDb> OpenDb(const QString& name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CAppSettings> m_settings;
    std::unique_ptr<COptionList> m_cacheTypes;
    std::unique_ptr<COptionList> m_containerTypes;
    std::unique_ptr<COptionList> m_siteUserIds;
};

// Fills a database with `count` records that look like an imported pocket query around one spot
// (47.6 N, 122.3 W, within about 150 km): names, types, containers, difficulty and terrain,
// a few thousand owners, descriptions, hints and logs of realistic length, some custom fields and
// find rates, some found, disabled, bookmarked and logged records. The same seed gives the same
// records. Written in write batches. Without `longTexts` the records have no description, hints
// or logs (about 250 bytes each instead of about 4 KB). With `pickEvery` above 0 the first record
// and every pickEvery-th after it are filed in the category kPickedCategory (created when
// missing), the others stay unfiled: 10,000 of 100,000 records for 10. The other fields do not
// depend on it.
void GenerateRecords(CCacheDb& db, int count, unsigned seed = 1, bool longTexts = true,
                     int pickEvery = 0);
inline const QString kPickedCategory = QStringLiteral("Picked");

// A well-filled cache record: 3 KB of description, hints, 20 logs of about 600 characters each
// (with line breaks and characters to escape, and an icon image in each log's heading), five
// image links and all the short fields. Waypoint ID GC12AB; not stored.
CCacheRecord BusyRecord();

// Bytes of heap in use (malloc statistics) and the resident set size of the process.
std::size_t HeapInUse();
std::size_t ResidentBytes();
