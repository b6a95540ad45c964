/*
 * Reads the waypoints of one picked file. Read opens the file and peeks at its first bytes to tell
 * a zip from XML, and a LOC root from anything else, which goes to the GPX reader. ReadZip picks
 * the members whose names end in .gpx or .loc, puts cache files before "-wpts" files, and sends
 * each one through ReadStream. ReadStream runs CLocReader or CGpxReader with the progress check
 * and the sink, adds up the counts, and collects errors and notices. The sink and progress
 * pointers stored by Read refer to its arguments, so they are used only while Read runs.
 */
#include "CGeoFileReader.h"

#include "CGpxReader.h"
#include "CLocReader.h"
#include "CZipArchive.h"
#include "CZipEntryDevice.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The name of the root element from the first bytes of an XML file; empty when none is seen.
QByteArray RootElement(const QByteArray& head) {
    // Skips "<?…>" and "<!…>" items, and a comment ends only at "-->". For example, "<?xml?><!-- a
    // > b --><loc v='1'>" gives "loc".
    qsizetype i = 0;
    while ((i = head.indexOf('<', i)) >= 0 && i + 1 < head.size()) {
        const char next = head[i + 1];
        if (next == '?' || next == '!') {
            const qsizetype end =
                head.indexOf(next == '!' && head.mid(i, 4) == "<!--" ? "-->" : ">", i);
            // An item not closed within the head yields empty, and the file is then read as GPX.
            if (end < 0) {
                return QByteArray();
            }
            i = end + 1;
            continue;
        }
        qsizetype end = i + 1;
        // The name ends at whitespace, '>' or '/', so "<gpx/>" and "<loc\n" both give the bare
        // name.
        while (end < head.size() && head[end] != ' ' && head[end] != '>' && head[end] != '/' &&
               head[end] != '\t' && head[end] != '\r' && head[end] != '\n') {
            ++end;
        }
        QByteArray name = head.mid(i + 1, end - i - 1);
        const qsizetype colon = name.indexOf(':');
        // The prefix is dropped, so "<x:loc>" counts as "loc".
        return colon >= 0 ? name.mid(colon + 1) : name;
    }
    return QByteArray();
}

// Zip members are chosen by name only.
bool IsWaypointFile(const QString& name) {
    return name.endsWith(u".gpx", Qt::CaseInsensitive) ||
           name.endsWith(u".loc", Qt::CaseInsensitive);
}

bool IsCompanionFile(const QString& name) {
    return name.endsWith(u"-wpts.gpx", Qt::CaseInsensitive);
}

} // namespace

bool CGeoFileReader::Read(const QString& path, const Sink& sink, const Progress& progress) {
    m_sink = &sink;
    m_progress = &progress;
    const QString displayName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("%1: %2").arg(displayName, file.errorString());
        return false;
    }
    // QFile::size can be negative for unknown sizes. That is clamped to 0.
    const quint64 total = quint64(std::max<qint64>(file.size(), 0));
    // peek does not move the read position, so the parser still starts at byte 0.
    const QByteArray head = file.peek(4096);
    if (CZipArchive::LooksLikeZip(head)) {
        file.close();
        return ReadZip(path, displayName, total);
    }
    // Any root other than "loc", including none, goes to the GPX reader, which reports a foreign
    // root itself.
    const EFormat format = RootElement(head) == "loc" ? EFormat::Loc : EFormat::Gpx;
    return ReadStream(
        file, format, displayName, [&file] { return quint64(file.pos()); }, total);
}

bool CGeoFileReader::ReadZip(const QString& path, const QString& displayName, quint64 total) {
    CZipArchive zip;
    if (!zip.Open(path)) {
        m_errors << zip.ErrorString().replace(path, displayName);
        return false;
    }
    // Indices rather than entries, so the sort below can reorder them without copying.
    std::vector<size_t> members;
    for (size_t i = 0; i < zip.Entries().size(); ++i) {
        const CZipEntry& entry = zip.Entries()[i];
        if (!entry.IsDirectory() && IsWaypointFile(entry.name)) {
            members.push_back(i);
        }
    }
    if (members.empty()) {
        m_errors << QStringLiteral("%1 contains no GPX or LOC file.").arg(displayName);
        return false;
    }
    // Caches before the files of their additional waypoints.
    std::stable_sort(members.begin(), members.end(), [&zip](size_t a, size_t b) {
        return !IsCompanionFile(zip.Entries()[a].name) && IsCompanionFile(zip.Entries()[b].name);
    });
    bool ok = true;
    quint64 before = 0;
    for (const size_t index : members) {
        const CZipEntry& entry = zip.Entries()[index];
        const QString memberName = displayName + u'/' + entry.name;
        // A member that cannot be opened is recorded as an error, and the loop goes on with the
        // next one.
        std::unique_ptr<CZipEntryDevice> device = zip.OpenEntry(index);
        if (!device) {
            m_errors << zip.ErrorString().replace(path, displayName);
            ok = false;
            // Its compressed size is still counted, so progress for later members does not fall
            // back.
            before += entry.compressedSize;
            continue;
        }
        const EFormat format =
            entry.name.endsWith(u".loc", Qt::CaseInsensitive) ? EFormat::Loc : EFormat::Gpx;
        CZipEntryDevice* member = device.get();
        // ReadStream comes before "&& ok" so that a failed earlier member does not skip this one.
        // Progress is the compressed bytes of earlier members plus those consumed here, out of the
        // archive size.
        ok = ReadStream(
                 *device, format, memberName,
                 [member, before] { return before + member->ConsumedBytes(); }, total) &&
             ok;
        before += entry.compressedSize;
        // A stop from the progress callback ends the whole archive, not just this member.
        if (m_cancelled) {
            return false;
        }
    }
    return ok;
}

bool CGeoFileReader::ReadStream(QIODevice& input, EFormat format, const QString& displayName,
                                const std::function<quint64()>& position, quint64 total) {
    // The progress is asked on the reading thread, before a waypoint is delivered; the sink may
    // run on the GPX reader's build thread, so it only passes the waypoint on (the reader tells
    // afterwards whether the reading was cancelled).
    const CGpxReader::Check check = [this, &position, total] {
        // With no progress callback, reading always continues. Progress is clamped so done never
        // exceeds total.
        return !*m_progress || (*m_progress)(std::min(position(), total), total);
    };
    const Sink deliver = [this](CGeoRecord& record) { return (*m_sink)(record); };
    // For LOC, reading and delivery share one thread, so the check runs right before each
    // delivery.
    const Sink sink = [&check, &deliver](CGeoRecord& record) {
        return check() && deliver(record);
    };
    bool ok = false;
    bool cancelled = false;
    QString error;
    int caches = 0;
    int children = 0;
    int waypoints = 0;
    int dropped = 0;
    int cut = 0;
    if (format == EFormat::Loc) {
        CLocReader reader;
        ok = reader.Read(input, displayName, sink);
        error = reader.ErrorString();
        cancelled = reader.Cancelled();
        caches = reader.Caches();
        waypoints = reader.Waypoints();
        dropped = reader.DroppedCharacters();
        cut = reader.CutWaypoints();
    } else {
        CGpxReader reader;
        reader.SetBuildThread(m_buildThread);
        // GPX gets the check and the delivery separately, because the delivery may run on the
        // build thread.
        ok = reader.Read(input, displayName, deliver, check);
        error = reader.ErrorString();
        cancelled = reader.Cancelled();
        caches = reader.Caches();
        children = reader.Children();
        waypoints = reader.Waypoints();
        dropped = reader.DroppedCharacters();
        cut = reader.CutWaypoints();
    }
    // Counts are added even for a cancelled or faulty stream, and they accumulate over every
    // member.
    m_caches += caches;
    m_children += children;
    m_waypoints += waypoints;
    // A cancelled stream adds neither an error nor notices.
    if (cancelled) {
        m_cancelled = true;
        return false;
    }
    if (!ok) {
        m_errors << error;
    }
    if (dropped > 0) {
        m_notices << QStringLiteral("%1: %2 characters that XML does not allow were left out.")
                         .arg(displayName)
                         .arg(dropped);
    }
    if (cut > 0) {
        // Integer MB, derived from the byte limits.
        const QString limits = QStringLiteral("a field keeps %1 MB, a waypoint with its logs %2 MB")
                                   .arg(kMaxFieldBytes / (1024 * 1024))
                                   .arg(kMaxWaypointBytes / (1024 * 1024));
        m_notices << (cut == 1 ? QStringLiteral("%1: a waypoint held more text than a record "
                                                "takes and was cut short (%2).")
                                     .arg(displayName, limits)
                               : QStringLiteral("%1: %2 waypoints held more text than a record "
                                                "takes and were cut short (%3).")
                                     .arg(displayName)
                                     .arg(cut)
                                     .arg(limits));
    }
    // Given only for a successful stream with no cache or child data.
    if (ok && caches + children == 0) {
        m_notices << (waypoints > 0
                          ? QStringLiteral("%1 holds no cache data: %2 waypoints were read as "
                                           "records of type \"Waypoint\".")
                                .arg(displayName)
                                .arg(waypoints)
                          : QStringLiteral("%1 holds no waypoints.").arg(displayName));
    }
    // A final report so the bar reaches this stream's end. Its result is ignored because reading
    // is already over.
    if (*m_progress) {
        (*m_progress)(std::min(position(), total), total);
    }
    return ok;
}
