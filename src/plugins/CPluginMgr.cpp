/*
 * Discovers the plug-in libraries of the program folder's "Plugins" folder on the first query and
 * registers one entry for each role a library declares. It also holds a queue of record ids and
 * the result state used around an invocation. Discovery reuses the discovery cache for libraries
 * whose identity is unchanged, and loads the others to read their info export. Every query calls
 * EnsureScanned first. Release drops the entries and the queue, unless busy, so the next query
 * scans again.
 */
#include "plugins/CPluginMgr.h"

#include "db/CCacheRecord.h"
#include "list/CRecordSummary.h"
#include "plugins/CPluginLibrary.h"
#include "plugins/PluginInfoCheck.h"
#include "plugins/PluginRecordCopy.h"
#include "util/FileHelpers.h"
#include "util/HomeFolder.h"

#include <sys/utsname.h>

#include <cassert>
#include <cstdio>

namespace {

CPluginMgr* g_manager = nullptr;

} // namespace

CPluginMgr* CPluginMgr::s_invoking = nullptr;

CPluginMgr::CPluginMgr(const QString& programFolder)
    : m_programFolder(programFolder.isEmpty() ? HomeFolderSlash() : programFolder) {
    if (!m_programFolder.endsWith(u'/'))
        m_programFolder += u'/';
    m_discoveryCacheFile = CPluginDiscoveryCache::DefaultFile(PluginFolder());
}

CPluginMgr::~CPluginMgr() {
    // Cleared only when it still points here, so destroying a manager that is not installed leaves
    // the installed one in place.
    if (g_manager == this)
        g_manager = nullptr;
}

CPluginMgr& CPluginMgr::Global() {
    // SetGlobal must have installed a manager before any call.
    assert(g_manager && "no plug-in manager installed");
    return *g_manager;
}

void CPluginMgr::SetGlobal(CPluginMgr* manager) {
    g_manager = manager;
}

void CPluginMgr::SetListCategory(quint16 cid) {
    // The value 0xFFFF is stored as 0. Every other value is stored as given.
    m_listCategory = cid == 0xFFFF ? 0 : cid;
}

QString CPluginMgr::PluginFolder() const {
    return m_programFolder + QStringLiteral("Plugins");
}

quint16 CPluginMgr::HostOsVersion() {
    utsname name{};
    if (uname(&name) != 0)
        return 0;
    unsigned major = 0;
    unsigned minor = 0;
    // Take release "5.15.0": major 5 and minor 15 give (5<<8)|15 = 1295. When only the major
    // number parses, minor stays 0. When nothing parses, the result is 0. Each part is masked to 8
    // bits.
    if (std::sscanf(name.release, "%u.%u", &major, &minor) < 1)
        return 0;
    return quint16(((major & 0xFF) << 8) | (minor & 0xFF));
}

// --- Discovery -------------------------------------------------------------------------------

void CPluginMgr::EnsureScanned() {
    if (m_scanned)
        return;
    // Marked first: a query made while the scan runs sees the entries found so far and does not
    // start a second scan.
    m_scanned = true;
    const quint16 hostVersion = HostOsVersion();
    const QString folder = PluginFolder();
    QStringList names;
    // When the listing fails, no cache is opened and nothing is saved. The scan still counts as
    // done until Release.
    if (ListFolder(folder, names)) {
        CPluginDiscoveryCache cache(
            m_discoveryCacheFile, CPluginDiscoveryCache::Environment::Current(folder, hostVersion));
        for (const QString& name : names) {
            // The identity is taken before the library is loaded: a change after this moment shows
            // in the identity at the next scan.
            CLibraryIdentity identity;
            // A library whose identity cannot be taken is neither looked up nor kept, so it is
            // loaded at every scan.
            const bool identified = CLibraryIdentity::Of(folder + u'/' + name, identity);
            std::vector<CPluginRegistration> learned;
            bool keep = true;
            // A cached answer leaves keep true, so the entry is carried into the new file.
            // Libraries not passed to Keep vanish from the file on Save.
            if (const auto* kept = identified ? cache.Find(name, identity) : nullptr)
                learned = *kept;
            else
                learned = ScanLibrary(name, hostVersion, keep);
            for (const CPluginRegistration& r : learned)
                Register(r.role, r.roleByte, r.name, name, r.version, r.linkCaption);
            if (keep && identified)
                cache.Keep(name, identity, std::move(learned));
        }
        cache.Save();
    }
    m_entries.shrink_to_fit();
}

std::vector<CPluginRegistration> CPluginMgr::ScanLibrary(const QString& fileName,
                                                         quint16 hostVersion, bool& keep) const {
    // A library that cannot be loaded or is refused is kept with no registrations.
    keep = true;
    std::vector<CPluginRegistration> learned;
    const QString path = PluginFolder() + u'/' + fileName;
    CPluginLibrary library(path);
    if (!library.IsLoaded())
        return learned;
    const QString version = GetFileVersionText(path);
    const auto* info =
        static_cast<const QBEX_INFO*>(library.DataSymbol(QBEX_INFO_SYMBOL, sizeof(QBEX_INFO)));
    if (!info || !IsAcceptablePluginInfo(*info, hostVersion))
        return learned;
    if (info->flags & QBEX_INFO_DEPCHECK) {
        // The check's answer depends on the machine at the moment: asked at every scan.
        keep = false;
        const auto depCheck =
            reinterpret_cast<qbex_depcheck_fn>(library.Symbol(QBEX_DEPCHECK_SYMBOL));
        // A missing check export or a zero answer refuses the plug-in, which then gets no
        // registrations.
        if (!depCheck || depCheck() == 0)
            return learned;
    }

    const QString name = PluginInfoName(*info);
    // Roles are taken from the last down to the first, and a role_count of zero or less gives
    // none. A calculation role marked for no records adds a list-calculation registration right
    // after it, with the same role byte and no caption.
    for (qint32 i = info->role_count - 1; i >= 0; --i) {
        const quint8 roleByte = info->roles[i];
        const quint8 role = roleByte & QBEX_ROLE_NUMBER_MASK;
        // A link plug-in's caption follows the terminating zero of its name.
        const QString caption = role == kRoleHyperlink ? PluginLinkCaption(*info) : QString();
        learned.push_back({role, roleByte, name, version, caption});
        if (role == kRoleCalculation && (roleByte & QBEX_ROLE_NO_RECORDS))
            learned.push_back({quint8(kRoleListCalculation), roleByte, name, version, QString()});
    }
    return learned;
}

void CPluginMgr::Register(quint8 role, quint8 roleByte, const QString& name, const QString& file,
                          const QString& version, const QString& linkCaption) {
    // The first library registered under a name keeps the role; a later one of the same name
    // adds only its other roles.
    for (const auto& entry : m_entries) {
        // Only role and name are compared, not the file. Two libraries with the same plug-in name
        // therefore register once per role, under the first library's file.
        if (entry->role == role && entry->name == name)
            return;
    }
    auto entry = std::make_unique<CPluginInfo>();
    entry->role = role;
    entry->roleByte = roleByte;
    entry->name = name;
    entry->file = file;
    entry->version = version;
    entry->linkCaption = linkCaption;
    m_entries.push_back(std::move(entry));
}

// --- Queries ---------------------------------------------------------------------------------

int CPluginMgr::CountForRole(int role) {
    EnsureScanned();
    int count = 0;
    for (const auto& entry : m_entries) {
        if (entry->role == role)
            ++count;
    }
    return count;
}

void CPluginMgr::GetRoleNames(int role, QStringList& out) {
    out.clear();
    EnsureScanned();
    // Walks the entries newest first, so the names come out in reverse registration order.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if ((*it)->role == role && !out.contains((*it)->name))
            out.append((*it)->name);
    }
}

void CPluginMgr::GetHyperlinks(const CCacheRecord& record, QStringList& out) {
    out.clear();
    EnsureScanned();
    // The record as the plug-ins see it: a version 3 structure owned by the host.
    QBEX_RECORD block{};
    block.version = kRecordVersion;
    // The copy fills strings inside the block, and they are freed once after every hyperlink
    // library has been asked.
    CopyToPluginRecord(record, &block);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const CPluginInfo& entry = **it;
        if (entry.role != kRoleHyperlink)
            continue;
        CPluginLibrary library(PluginFolder() + u'/' + entry.file);
        if (!library.IsLoaded())
            continue;
        const auto show =
            reinterpret_cast<qbex_show_hyperlink_fn>(library.Symbol(QBEX_SHOWHYPERLINK_SYMBOL));
        // The output gets a caption followed by a name for each plug-in that accepts the record.
        // Each library is loaded and unloaded for this one question.
        if (show && show(&block) != 0) {
            out.append(entry.linkCaption);
            out.append(entry.name);
        }
    }
    // Runs even when no library was asked, because the strings were copied in before the loop.
    qbex_record_free_strings(&block);
}

void CPluginMgr::GetVersions(QMap<QString, QString>& out) {
    EnsureScanned();
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // `out` is not cleared, so keys already present are kept. Among the entries, the latest
        // registered for a name supplies its version.
        if (!out.contains((*it)->name))
            out.insert((*it)->name, (*it)->version);
    }
}

const CPluginInfo* CPluginMgr::FindEntry(int role, const QString& name) {
    EnsureScanned();
    for (const auto& entry : m_entries) {
        if (entry->role == role && entry->name == name)
            return entry.get();
    }
    return nullptr;
}

const std::vector<std::unique_ptr<CPluginInfo>>& CPluginMgr::Entries() {
    EnsureScanned();
    return m_entries;
}

void CPluginMgr::Release() {
    // Nothing is released while m_busy is set, so entries in use stay valid.
    if (m_busy)
        return;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_scanned = false;
    ResetQueue();
}

// --- Queue and results -----------------------------------------------------------------------

void CPluginMgr::ResetQueue() {
    m_lat = kNoCoordinate;
    m_lon = kNoCoordinate;
    m_savedRecordId = 0;
    m_changed = false;
    m_queue.clear();
    m_cursor = 0;
}

int CPluginMgr::QueueSummary(const CRecordSummary& summary) {
    if (!HasCoordinates(summary.lat, summary.lon))
        return 0;
    m_queue.push_back(summary.id);
    return 1;
}

int CPluginMgr::QueueRecord(const CCacheRecord& record) {
    if (!HasCoordinates(record.lat, record.lon) || record.id == 0)
        return 0;
    m_queue.push_back(record.id);
    return 1;
}

bool CPluginMgr::TakeChanged() {
    const bool changed = m_changed;
    // Reads and clears in one call: a second call returns false until something sets the flag
    // again.
    m_changed = false;
    return changed;
}

void CPluginMgr::GetCoordinates(double& lat, double& lon) const {
    lat = m_lat;
    lon = m_lon;
}
