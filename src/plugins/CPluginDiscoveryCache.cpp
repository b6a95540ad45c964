/*
 * Stores the plug-in registrations of each library in a binary file, keyed by file name and
 * file-system identity. The file holds a magic number and a format number, then a length-prefixed
 * payload and the SHA-256 of that payload. The payload begins with the environment it was written
 * for, followed by each entry's name, identity and registrations. Read checks the outer layer, and
 * ParsePayload rejects the file as a whole on an environment mismatch or a short stream. Find
 * answers from what was read, Keep collects new entries, and Save serializes them and writes only
 * when the result differs from what was read.
 */
#include "plugins/CPluginDiscoveryCache.h"

#include "util/HomeFolder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <time.h>

#include <utility>

namespace {

// "QBPD": the file's first four bytes. The format number changes with any change of the layout.
constexpr quint32 kMagic = 0x51425044;
constexpr quint32 kFormat = 1;
// A folder of a few dozen libraries takes a few kilobytes; anything far larger is not ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// Pinning the stream version keeps the byte encoding of strings and arrays fixed across Qt
// releases, and both the digest check and the payload comparison in Save depend on that.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

qint64 Nanoseconds(const timespec& time) {
    // For example, 2 s and 500 ns become 2000000500.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

QByteArray Digest(const QByteArray& payload) {
    return QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

QDataStream& operator<<(QDataStream& out, const CLibraryIdentity& id) {
    // The field order here must match the reader below. Any change to it needs a new kFormat.
    return out << id.size << id.mtimeNs << id.ctimeNs << id.inode << id.device;
}

QDataStream& operator>>(QDataStream& in, CLibraryIdentity& id) {
    return in >> id.size >> id.mtimeNs >> id.ctimeNs >> id.inode >> id.device;
}

QDataStream& operator<<(QDataStream& out, const CPluginRegistration& r) {
    return out << r.role << r.roleByte << r.name << r.version << r.linkCaption;
}

QDataStream& operator>>(QDataStream& in, CPluginRegistration& r) {
    return in >> r.role >> r.roleByte >> r.name >> r.version >> r.linkCaption;
}

} // namespace

bool CLibraryIdentity::Of(const QString& path, CLibraryIdentity& out) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    out.size = st.st_size;
    out.mtimeNs = Nanoseconds(st.st_mtim);
    out.ctimeNs = Nanoseconds(st.st_ctim);
    out.inode = st.st_ino;
    out.device = st.st_dev;
    return true;
}

CPluginDiscoveryCache::Environment
CPluginDiscoveryCache::Environment::Current(const QString& pluginFolder, quint16 hostVersion) {
    Environment environment;
    // The stored path is made absolute the same way DefaultFile hashes it, so a written
    // environment compares equal for the same folder however it was spelled.
    environment.pluginFolder = QFileInfo(pluginFolder).absoluteFilePath();
    environment.hostVersion = hostVersion;
    QDataStream out(&environment.loader, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // The variables and the two file identities go into one opaque blob. Environment equality then
    // changes when any of them changes, without naming each one.
    out << qgetenv("LD_LIBRARY_PATH") << qgetenv("LD_PRELOAD");
    for (const char* path : {"/etc/ld.so.cache", "/proc/self/exe"}) {
        CLibraryIdentity identity; // all zero when the file is missing
        CLibraryIdentity::Of(QString::fromLatin1(path), identity);
        out << identity;
    }
    return environment;
}

QString CPluginDiscoveryCache::DefaultFile(const QString& pluginFolder) {
    const QString base = UserCacheFolder();
    if (base.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(
        QFileInfo(pluginFolder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    // The first 16 hex characters encode the first 8 bytes of the digest.
    return base + QStringLiteral("/plugins/") + QString::fromLatin1(hash.toHex().left(16)) +
           QStringLiteral(".cache");
}

CPluginDiscoveryCache::CPluginDiscoveryCache(const QString& file, Environment environment)
    : m_file(file), m_environment(std::move(environment)) {
    // File times come from the kernel's coarse clock (or a finer one, never an earlier time), so
    // a change made after this reading carries a time at least this one.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Read once, so every Keep of the scan compares against the same instant.
    m_scanStartNs = Nanoseconds(now);
    if (!m_file.isEmpty())
        Read();
}

void CPluginDiscoveryCache::Read() {
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return;
    // The bounded read also caps a file that grew after the size check. The extra byte then
    // surfaces as trailing data and fails the atEnd test.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 format = 0;
    in >> magic >> format;
    // A file shorter than the two header words leaves the stream failed, and the file is ignored.
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat)
        return;
    QByteArray payload;
    QByteArray digest;
    in >> payload >> digest;
    // Trailing bytes after the digest, or a digest that does not match, reject the whole file.
    if (in.status() != QDataStream::Ok || !in.atEnd() || digest != Digest(payload))
        return;
    // On success the raw payload is remembered so Save can skip an identical rewrite. On failure
    // any entries parsed before the problem are dropped, so Find answers nothing.
    if (ParsePayload(payload))
        m_readPayload = payload;
    else
        m_read.clear();
}

bool CPluginDiscoveryCache::ParsePayload(const QByteArray& payload) {
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    Environment written;
    quint32 count = 0;
    in >> written.pluginFolder >> written.hostVersion >> written.loader >> count;
    // A mismatched environment returns before any entry is read. m_read then stays empty and the
    // next Save rewrites the file.
    if (in.status() != QDataStream::Ok || !(written == m_environment))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Entry entry;
        quint32 registrations = 0;
        in >> entry.fileName >> entry.identity >> registrations;
        for (quint32 r = 0; r < registrations && in.status() == QDataStream::Ok; ++r) {
            CPluginRegistration registration;
            in >> registration;
            entry.registrations.push_back(std::move(registration));
        }
        if (in.status() != QDataStream::Ok)
            return false;
        // QHash::insert replaces, so when a file name appears twice, the later entry is the one
        // kept.
        m_read.insert(entry.fileName, std::move(entry));
    }
    return in.atEnd();
}

const std::vector<CPluginRegistration>*
CPluginDiscoveryCache::Find(const QString& fileName, const CLibraryIdentity& identity) const {
    const auto it = m_read.constFind(fileName);
    // A difference in any one identity field gives null, so the library is loaded again.
    if (it == m_read.constEnd() || !(it->identity == identity))
        return nullptr;
    return &it->registrations;
}

void CPluginDiscoveryCache::Keep(const QString& fileName, const CLibraryIdentity& identity,
                                 std::vector<CPluginRegistration> registrations) {
    // A file system that keeps whole seconds only (no fraction in the time) gives a change later
    // in the same second the same time: such a file is kept once that second is over.
    constexpr qint64 kSecond = 1000000000;
    const qint64 settled =
        identity.ctimeNs % kSecond == 0 ? identity.ctimeNs + kSecond : identity.ctimeNs + 1;
    if (settled > m_scanStartNs)
        return;
    m_kept.push_back(Entry{fileName, identity, std::move(registrations)});
}

QByteArray CPluginDiscoveryCache::Payload() const {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << m_environment.pluginFolder << m_environment.hostVersion << m_environment.loader
        << quint32(m_kept.size());
    for (const Entry& entry : m_kept) {
        out << entry.fileName << entry.identity << quint32(entry.registrations.size());
        for (const CPluginRegistration& registration : entry.registrations)
            out << registration;
    }
    return payload;
}

void CPluginDiscoveryCache::Save() const {
    if (m_file.isEmpty())
        return;
    const QByteArray payload = Payload();
    // The payload is equal only for the same environment and the same entries in the same order. A
    // folder listed in another order therefore causes a rewrite.
    if (payload == m_readPayload)
        return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << kFormat << payload << Digest(payload);
    // Failures are left unreported: without the file, the next scan loads every library.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    // Nothing replaces the old file until commit. On an early return the QSaveFile discards its
    // temporary file.
    file.commit();
}
