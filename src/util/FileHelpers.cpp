#include "util/FileHelpers.h"

#include "qbex.h"
#include "util/LibrarySymbols.h"
#include "util/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <dlfcn.h>

#include <optional>

namespace {

struct ModeEntry {
    const char* mode;
    QIODevice::OpenMode openMode;
};

// The standard stream modes; "t" is the explicit form of text mode.
const ModeEntry kModes[] = {
    {"r", QIODevice::ReadOnly},
    {"rt", QIODevice::ReadOnly},
    {"rb", QIODevice::ReadOnly},
    {"w", QIODevice::WriteOnly | QIODevice::Truncate},
    {"wt", QIODevice::WriteOnly | QIODevice::Truncate},
    {"wb", QIODevice::WriteOnly | QIODevice::Truncate},
    {"a", QIODevice::WriteOnly | QIODevice::Append},
    {"at", QIODevice::WriteOnly | QIODevice::Append},
    {"ab", QIODevice::WriteOnly | QIODevice::Append},
};

// Windows-1252 at 0x80-0x9F; the five unassigned bytes keep their own value, as the platform's
// conversion does. All other bytes are the same as Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromCp1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark is dropped), Windows-1252
// otherwise, so that files saved by other editors in the old 8-bit form still read correctly.
// UTF-16 (as editors save "Unicode" text): by its byte order mark, or, without one, by zero
// bytes that all sit on the same side of the code units, as in text that is mostly ASCII. A text
// file in an 8-bit encoding never holds a zero byte.
std::optional<QStringConverter::Encoding> Utf16Encoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    }
    if (evenZeros == 0 && oddZeros * 4 >= bytes.size())
        return QStringConverter::Utf16LE;
    if (oddZeros == 0 && evenZeros * 4 >= bytes.size())
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

QString DecodeTextFile(const QByteArray& bytes) {
    if (const auto utf16 = Utf16Encoding(bytes)) {
        // The decoder drops the byte order mark; a broken pair is read as U+FFFD.
        QStringDecoder decoder(*utf16);
        QString text = decoder(bytes);
        if (!text.isEmpty() && text.front() == QChar::ByteOrderMark)
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return FromCp1252(bytes);
}

// Text mode reads "\r\n" as "\n"; a lone "\r" stays. Done on the decoded text, so that it holds
// for UTF-16 files too.
void TextModeLineEnds(QString& text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A version record ("1, 2, 3, 0" plus special build) as the program shows it: "1.2.3" followed
// by the special build; a version without any "." gives the special build alone.
QString VersionText(const QString& fileVersion, const QString& specialBuild) {
    QString text = fileVersion;
    text.replace(QStringLiteral(", "), QStringLiteral("."));
    const qsizetype lastDot = text.lastIndexOf(u'.');
    if (lastDot < 0)
        return specialBuild;
    return text.left(lastDot) + specialBuild;
}

// A loaded library that is unloaded when it goes out of scope.
class CLoadedLibrary {
public:
    explicit CLoadedLibrary(const QString& path)
        : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL)) {}
    ~CLoadedLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    void* DataSymbol(const char* name, std::size_t size) const {
        return LibraryDataSymbol(m_handle, name, size);
    }

private:
    void* m_handle;
};

const QString kUnknownVersion = QStringLiteral("???");

} // namespace

std::unique_ptr<QFile> OpenTextFile(const QString& path, const QString& mode) {
    for (const ModeEntry& entry : kModes) {
        if (mode == QLatin1String(entry.mode)) {
            auto file = std::make_unique<QFile>(path);
            if (QFileInfo(path).isDir() || !file->open(entry.openMode))
                return nullptr;
            return file;
        }
    }
    return nullptr;
}

bool WriteText(QFile* file, const QString& text) {
    if (!file || !file->isWritable())
        return false;
    const QByteArray bytes = text.toUtf8();
    return file->write(bytes) > 0;
}

bool ReadTextFile(const QString& path, QString& out, bool binary) {
    out.clear();
    std::unique_ptr<QFile> file =
        OpenTextFile(path, binary ? QStringLiteral("rb") : QStringLiteral("r"));
    if (!file)
        return false;
    out = DecodeTextFile(file->readAll());
    if (!binary)
        TextModeLineEnds(out);
    return true;
}

bool ListFolder(const QString& folder, QStringList& out) {
    out.clear();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    out = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDir::Unsorted);
    SortStrings(out);
    return !out.isEmpty();
}

QString GetFileVersionText(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return kUnknownVersion;
    // An absolute path, so that a bare file name never loads a library from the system paths.
    const CLoadedLibrary library(info.absoluteFilePath());
    const auto* version = static_cast<const QBEX_VERSIONINFO*>(
        library.DataSymbol(QBEX_VERSIONINFO_SYMBOL, sizeof(QBEX_VERSIONINFO)));
    if (!version || !version->file_version || !version->special_build)
        return kUnknownVersion;
    return VersionText(QString::fromUtf8(version->file_version),
                       QString::fromUtf8(version->special_build));
}

QString ProgramVersionText() {
    return VersionText(QStringLiteral(QB_FILE_VERSION), QString());
}
