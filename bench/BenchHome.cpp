/*
 * Sets up a throwaway home folder for the benchmarks and fills cache databases with reproducible
 * generated records. The constructor points QUARRYBOOK_HOME and XDG_CACHE_HOME into a
 * QTemporaryDir, loads settings, builds three option lists and installs them as globals; the
 * destructor clears those globals and variables again. GenerateRecords drives one seeded mt19937
 * through the Words and Half helpers, so a given seed and count always produce the same records.
 * HeapInUse and ResidentBytes read glibc malloc statistics and /proc/self/statm, and BusyRecord
 * builds one large record in memory only.
 */
#include "BenchHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CWriteBatch.h"
#include "settings/CAppSettings.h"
#include "settings/COptionList.h"
#include "util/HomeFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <malloc.h>
#include <unistd.h>

#include <random>

BenchHome::BenchHome() {
    qputenv("QUARRYBOOK_HOME", m_dir.path().toLocal8Bit());
    // The program's caches (plug-in discovery, web images) go inside the home folder too.
    qputenv("XDG_CACHE_HOME", Path(QStringLiteral("Cache")).toLocal8Bit());
    // Runs after both variables are set and before the settings load, so the settings and
    // databases below resolve inside the temporary folder.
    ResetHomeFolder();
    QDir().mkpath(Path("DB_Files"));
    m_settings = std::make_unique<CAppSettings>();
    m_settings->LoadSettings();
    m_cacheTypes = std::make_unique<COptionList>(COptionList::MakeCacheTypes());
    m_containerTypes = std::make_unique<COptionList>(COptionList::MakeContainerTypes());
    m_siteUserIds = std::make_unique<COptionList>(COptionList::MakeSiteUserIds());
    // The globals point into objects owned here; the destructor clears them before these members
    // are destroyed.
    InstallGlobals();
    // Both IDs fit the "owner%1" pattern GenerateRecords uses with numbers below 4000, so some
    // generated records match them.
    QFile ids(Path("SiteUserIDs.txt"));
    if (ids.open(QIODevice::WriteOnly))
        ids.write("owner17\nowner42\n");
}

BenchHome::~BenchHome() {
    // The destructor body runs before the members go, so no global is left pointing at a destroyed
    // object; the home folder is reset only after the variables are gone.
    COptionList::SetGlobals(nullptr, nullptr, nullptr);
    CAppSettings::SetGlobal(nullptr);
    qunsetenv("QUARRYBOOK_HOME");
    qunsetenv("XDG_CACHE_HOME");
    ResetHomeFolder();
}

void BenchHome::InstallGlobals() {
    CAppSettings::SetGlobal(m_settings.get());
    COptionList::SetGlobals(m_cacheTypes.get(), m_containerTypes.get(), m_siteUserIds.get());
}

std::unique_ptr<CCacheDb> BenchHome::OpenDb(const QString& name) const {
    auto db = std::make_unique<CCacheDb>();
    // On a failed Open the database is dropped and null returned; callers must check.
    if (!db->Open(Path("DB_Files/") + name, name))
        return nullptr;
    return db;
}

namespace {

const char* const kTypes[] = {"Traditional Cache", "Multi-cache", "Unknown Cache",
                              "Letterbox Hybrid",  "Earthcache",  "Virtual Cache",
                              "Wherigo Cache",     "Event Cache"};
// The empty entry yields records with no container text.
const char* const kContainers[] = {"Micro", "Small", "Regular", "Large", "Other", "Virtual", ""};
const char* const kWords[] = {"Old",  "Mill",  "Creek", "Bridge", "Tower", "Forest", "Hidden",
                              "Lake", "Trail", "View",  "Rock",   "Park",  "North",  "Cache",
                              "Hill", "Light", "Stone", "Church", "Fox",   "River"};

// Joins `count` random words with single spaces; a count of 0 gives an empty string.
QString Words(std::mt19937& rng, int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QLatin1String(kWords[rng() % std::size(kWords)]);
    }
    return text;
}

QString Half(std::mt19937& rng, int from, int to) {
    // Picks a uniform step of 0.5 between from and to: for 1 and 5 there are 9 choices, halves 2
    // to 10, so 7 gives "3.5" and 10 gives "5".
    const int halves = from * 2 + int(rng() % unsigned(to * 2 - from * 2 + 1));
    return halves % 2 ? QString::number(halves / 2) + QStringLiteral(".5")
                      : QString::number(halves / 2);
}

} // namespace

void GenerateRecords(CCacheDb& db, int count, unsigned seed, bool longTexts, int pickEvery) {
    // Stays 0 when pickEvery is 0 or less, and then no record's cid is set.
    quint16 picked = 0;
    if (pickEvery > 0) {
        if (db.AddCategory(kPickedCategory))
            db.SaveCategories();
        picked = db.CategoryIdOf(kPickedCategory);
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> offset(-1.4, 1.4);
    // The batch lives for the whole loop, so every SaveRecord below runs inside it until the
    // function returns.
    CWriteBatch batch(db);
    for (int i = 0; i < count; ++i) {
        CCacheRecord r;
        r.name = Words(rng, 2 + int(rng() % 4));
        r.rtype = QLatin1String(kTypes[rng() % std::size(kTypes)]);
        // Base 36 of 0x10000 + i gives distinct IDs of at least four digits: i = 0 gives 65536,
        // "1EKG", so "GC1EKG"; all start above "12AB", so GC12AB is never generated.
        r.wpt = QStringLiteral("GC%1").arg(QString::number(0x10000 + i, 36).toUpper());
        r.diff = Half(rng, 1, 5);
        r.terr = Half(rng, 1, 5);
        r.owner = QStringLiteral("owner%1").arg(rng() % 4000);
        r.cont = QLatin1String(kContainers[rng() % std::size(kContainers)]);
        if (longTexts) {
            r.descr = Words(rng, 200);
            r.hints = Words(rng, 6);
            r.past_log = Words(rng, 180);
        }
        r.url = QStringLiteral("https://coord.info/") + r.wpt;
        r.lat = 47.6 + offset(rng);
        r.lon = -122.3 + offset(rng);
        // Each kind has a 1 in 20 chance: 0 found with log type 2, 1 disabled, 2 bookmarked, 3
        // bugs, 4 log type 3 without the found flag; the rest stay plain.
        const unsigned kind = rng() % 20;
        r.flags = (kind == 0 ? kFlagFound : 0) | (kind == 1 ? kFlagDisabled : 0) |
                  (kind == 2 ? kFlagBookmarked : 0) | (kind == 3 ? kFlagBugs : 0);
        r.log_type = kind == 0 ? 2 : (kind == 4 ? 3 : 0);
        if (r.log_type)
            r.log_end = 0x01D9000000000000ull + rng();
        if (rng() % 5 == 0)
            r.custom1 = Words(rng, 1);
        if (rng() % 2 == 0)
            r.find_rat = QString::number(rng() % 101);
        if (pickEvery > 0 && i % pickEvery == 0)
            r.cid = picked;
        db.SaveRecord(r, true);
    }
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Bytes in allocated chunks plus bytes in mmapped blocks.
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second statm field is the resident page count; 0 when the file cannot be read or has
    // fewer fields.
    return fields.size() > 1 ? std::size_t(fields[1].toULongLong()) * sysconf(_SC_PAGESIZE) : 0;
}

CCacheRecord BusyRecord() {
    CCacheRecord r;
    r.name = QStringLiteral("Old Mill & Bridge <Series #4>");
    r.wpt = QStringLiteral("GC12AB");
    r.rtype = QStringLiteral("Traditional Cache");
    r.owner = QStringLiteral("Miller & Sons");
    r.diff = QStringLiteral("2.5");
    r.terr = QStringLiteral("3");
    r.cont = QStringLiteral("Regular");
    r.url = QStringLiteral("https://example.org/cache?wp=GC12AB");
    r.lat = 47.5;
    r.lon = -122.25;
    r.log_type = 2;
    r.log_notes = QStringLiteral("Found it after a long walk.\r\nTFTC <3");
    r.custom1 = QStringLiteral("Bring a torch");
    QString descr;
    for (int i = 0; i < 30; ++i)
        descr +=
            QStringLiteral("Line %1 of the description: walk <north> & look around.\r\n").arg(i);
    r.descr = descr;
    r.hints = QStringLiteral("Haqre gur [oevqtr] fgbar, arne gur byq zvyy jurry.");
    QStringList pieces;
    for (int i = 0; i < 20; ++i) {
        pieces << QStringLiteral("<img src=\"icon_smile.gif\"> 2024-03-%1").arg(i + 1)
               << QStringLiteral("Finder & friend %1").arg(i)
               << (i % 2 ? QString() : QStringLiteral("by <i>Team %1</i>").arg(i));
        QString text;
        for (int k = 0; k < 8; ++k)
            text += QStringLiteral("Avpr jnyx <gbqnl> & n terng uvqr, gunaxf [TC]!\r\n");
        pieces << text;
    }
    // Each of the 20 logs adds four pieces (heading with icon, finder, an optional "by" text that
    // is empty for odd i, and 8 lines of text), 80 pieces joined by U+0001.
    r.past_log = pieces.join(QChar(0x0001));
    QStringList images;
    for (int i = 0; i < 5; ++i)
        images << QStringLiteral("https://img.example.org/gc12ab/photo%1.jpg").arg(i);
    r.img_urls = images.join(QChar(0x0001));
    return r;
}
