// Files made to hurt the import: each is refused, or read within the readers' limits, with a
// message naming the file and what is wrong; memory stays bounded and nothing is written.
#include "CGeoFileReader.h"
#include "CTestZip.h"
#include "CXmlStream.h"
#include "CZipArchive.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" version=\"1.0\">\n"
                     "<wpt lat=\"47.5\" lon=\"8.5\"><name>GC1FIRST</name></wpt>\n";

// Writes a file piece by piece: `middle` is called with a writer until it returns false, so that
// files of any size are made without holding them.
void StreamFile(const QString& path, const QByteArray& head,
                const std::function<bool(QFile&)>& middle, const QByteArray& tail) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head);
    while (middle(file)) {
    }
    file.write(tail);
}

// Writes `megabytes` MB of `fill` in 1 MB pieces.
std::function<bool(QFile&)> Fill(char fill, qint64 megabytes) {
    auto left = std::make_shared<qint64>(megabytes);
    auto block = std::make_shared<QByteArray>(1024 * 1024, fill);
    return [left, block](QFile& file) {
        if (*left <= 0) {
            return false;
        }
        --*left;
        return file.write(*block) == block->size();
    };
}

// The size of the big text case in MB: 64 by default (eight times the field limit); the 2 GB run
// is made by hand with QB_HOSTILE_TEXT_MB=2048.
qint64 BigTextMegabytes() {
    const qint64 mb = qEnvironmentVariableIntValue("QB_HOSTILE_TEXT_MB");
    return mb > 0 ? mb : 64;
}

// `size` zero bytes deflated piece by piece, and their CRC-32.
struct CPacked {
    QByteArray data;
    quint32 crc = 0;
};
CPacked DeflateZeros(quint64 size) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    char out[64 * 1024];
    uLong crc = crc32(0, nullptr, 0);
    for (quint64 done = 0; done < size; done += quint64(zeros.size())) {
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(zeros.size());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
        const int flush = done + quint64(zeros.size()) >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            packed.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return {packed, quint32(crc)};
}

// A zip of one deflated member; the directory announces `announced` bytes (a lying archive gives
// less than the member holds).
QByteArray ZipOf(const QByteArray& name, const CPacked& member, quint64 announced) {
    const QByteArray& packed = member.data;
    const quint32 crc = member.crc;
    auto u16 = [](QByteArray& b, quint32 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&u16](QByteArray& b, quint32 v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
    QByteArray zip;
    u32(zip, 0x04034b50), u16(zip, 20), u16(zip, 0), u16(zip, 8), u32(zip, 0),
        u32(zip, quint32(crc));
    u32(zip, quint32(packed.size())), u32(zip, quint32(announced));
    u16(zip, quint32(name.size())), u16(zip, 0);
    zip += name + packed;
    const quint32 directoryAt = quint32(zip.size());
    QByteArray dir;
    u32(dir, 0x02014b50), u16(dir, 20), u16(dir, 20), u16(dir, 0), u16(dir, 8), u32(dir, 0);
    u32(dir, quint32(crc)), u32(dir, quint32(packed.size())), u32(dir, quint32(announced));
    u16(dir, quint32(name.size())), u16(dir, 0), u16(dir, 0), u16(dir, 0), u16(dir, 0);
    u32(dir, 0), u32(dir, 0);
    dir += name;
    zip += dir;
    u32(zip, 0x06054b50), u16(zip, 0), u16(zip, 0), u16(zip, 1), u16(zip, 1);
    u32(zip, quint32(dir.size())), u32(zip, directoryAt), u16(zip, 0);
    return zip;
}

} // namespace

// Each XML attack ends with a message naming the file, the line and the limit; the waypoint
// before it is still delivered; none takes long.
TEST(HostileFiles, XmlAttacksStopAtTheReadersLimits) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attack.gpx"));
    const QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n"
                              "<!ENTITY l0 \"ha\">\n"
                              "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">\n"
                              "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">\n"
                              "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">\n"
                              "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">\n"
                              "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">\n"
                              "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">\n"
                              "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">\n"
                              "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">\n"
                              "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">\n"
                              "]>\n";
    const QByteArray head(kHead);
    const QByteArray body = QByteArray(kHead).mid(head.indexOf("<gpx"));
    const struct {
        const char* what;
        std::function<void()> make;
        const char* error;
        int records;
    } cases[] = {
        {"100,000 nested elements",
         [&] {
             StreamFile(
                 path, head + "<wpt lat=\"1\" lon=\"2\"><desc>",
                 [n = 0](QFile& f) mutable { return n++ < 100000 && f.write("<b>") == 3; }, "");
         },
         "attack.gpx, line 4: elements are nested more than 1024 deep; reading stopped", 1},
        {"billion laughs",
         [&] { WriteBytes(path, laughs + body + "<wpt lat=\"1\" lon=\"2\"><desc>&l9;</desc>"); },
         "attack.gpx, line 16: the entities declared in the file expand to more than 10 times "
         "its size; reading stopped",
         1},
        {"an attribute of 20 MB",
         [&] { StreamFile(path, head + "<wpt lat=\"1\" lon=\"", Fill('7', 20), "\"/></gpx>"); },
         "attack.gpx, line 4: a single tag, comment or declaration is longer than 8 MB; reading "
         "stopped",
         1},
        {"a comment of 20 MB", [&] { StreamFile(path, head + "<!--", Fill('.', 20), "--></gpx>"); },
         "attack.gpx, line 4: a single tag, comment or declaration is longer than 8 MB; reading "
         "stopped",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        QElapsedTimer timer;
        timer.start();
        const CReadResult result = ReadGeoFile(path);
        EXPECT_LT(timer.elapsed(), 30000);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errors, QStringList{QString::fromUtf8(c.error)});
        ASSERT_EQ(int(result.records.size()), c.records);
        EXPECT_EQ(result.records[0].code, "GC1FIRST");
    }
}

// A text node far beyond the field limit is read in pieces and cut to the limit; the waypoints
// around it are read whole, and the cut is noticed.
TEST(HostileFiles, HugeTextIsCutToTheFieldLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.gpx"));
    const qint64 megabytes = BigTextMegabytes();
    StreamFile(path,
               QByteArray(kHead) +
                   "<wpt lat=\"1\" lon=\"2\"><name>GC2BIG</name><desc>Big</desc><cmt>",
               Fill('a', megabytes),
               "</cmt></wpt>\n<wpt lat=\"3\" lon=\"4\"><name>GC3LAST</name></wpt></gpx>\n");
    QElapsedTimer timer;
    timer.start();
    const CReadResult result = ReadGeoFile(path);
    const qint64 ms = timer.elapsed();
    EXPECT_TRUE(result.ok) << result.errors.join(u'\n').toStdString();
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[1].code, "GC2BIG");
    EXPECT_EQ(result.records[1].description.size(), qsizetype(kMaxFieldBytes));
    EXPECT_EQ(result.records[2].code, "GC3LAST");
    EXPECT_EQ(result.notices.value(0),
              "big.gpx: a waypoint held more text than a record takes and was cut short (a "
              "field keeps 8 MB, a waypoint with its logs 16 MB).");
    std::printf("[ figures  ] %lld MB text node read in %lld ms\n", megabytes, ms);
}

// A waypoint with endless logs keeps the logs that fit its budget; the others are counted.
TEST(HostileFiles, EndlessLogsStopAtTheWaypointBudget) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logs.gpx"));
    const QByteArray log = "<groundspeak:log><groundspeak:type>Found it</groundspeak:type>"
                           "<groundspeak:text>" +
                           QByteArray(8000, 'x') + "</groundspeak:text></groundspeak:log>";
    StreamFile(
        path,
        QByteArray(kHead) + "<wpt lat=\"1\" lon=\"2\"><name>GC2LOGS</name><groundspeak:cache "
                            "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">"
                            "<groundspeak:name>Logs</groundspeak:name><groundspeak:logs>",
        [n = 0, &log](QFile& f) mutable { return n++ < 3000 && f.write(log) > 0; },
        "</groundspeak:logs></groundspeak:cache></wpt></gpx>\n");
    const CReadResult result = ReadGeoFile(path);
    EXPECT_TRUE(result.ok) << result.errors.join(u'\n').toStdString();
    ASSERT_EQ(result.records.size(), 2u);
    const size_t kept = result.records[1].logs.size();
    EXPECT_GT(kept, 1000u);
    EXPECT_LT(kept, 3000u);
    EXPECT_EQ(result.notices,
              QStringList{"logs.gpx: a waypoint held more text than a record takes and was cut "
                          "short (a field keeps 8 MB, a waypoint with its logs 16 MB)."});
}

// A member that unpacks a thousandfold is refused before it is unpacked; one whose directory
// understates its size fails as soon as it passes that size. The other members are still read.
TEST(HostileFiles, ZipBombsAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.zip"));
    const quint64 gigabyte = 1024ull * 1024 * 1024;
    const struct {
        const char* what;
        quint64 announced;
        const char* error;
    } cases[] = {
        {"honest directory", gigabyte,
         "bomb.zip/zeros.gpx: it would unpack to 1024 MB from 1018 KB, more than 100 times its "
         "packed size; it was left out as a likely zip bomb"},
        {"understated size", 1024 * 1024,
         "bomb.zip/zeros.gpx: read error: the member is damaged (more data than announced)"},
    };
    const CPacked zeros = DeflateZeros(gigabyte);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray zip = ZipOf("zeros.gpx", zeros, c.announced);
        EXPECT_LT(zip.size(), 2 * 1024 * 1024);
        WriteBytes(path, zip);
        QElapsedTimer timer;
        timer.start();
        const CReadResult result = ReadGeoFile(path);
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.records.empty());
        ASSERT_FALSE(result.errors.isEmpty());
        EXPECT_EQ(result.errors[0], QString::fromUtf8(c.error));
    }
}

// Member names are labels only: the import never writes a member anywhere, so names that climb
// out of a folder or start at the root are read like any other, and nothing appears on disk.
TEST(HostileFiles, ZipMemberNamesReachNoFile) {
    QTemporaryDir dir;
    const QString inner = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(inner));
    const QString path = inner + QStringLiteral("/names.zip");
    const QByteArray gpx = QByteArray(kHead) + "</gpx>\n";
    WriteBytes(path, MakeTestZip({{"../../escape.gpx", gpx},
                                  {"/tmp/qb-absolute-member.gpx", gpx},
                                  {"..\\..\\backslash.gpx", gpx}}));
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const CReadResult result = ReadGeoFile(path);
    EXPECT_TRUE(result.ok) << result.errors.join(u'\n').toStdString();
    EXPECT_EQ(result.records.size(), 3u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              before);
    EXPECT_EQ(QDir(inner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"names.zip"});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/qb-absolute-member.gpx")));
}
