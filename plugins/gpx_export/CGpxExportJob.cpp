/*
 * Exports the queued records to a GPX file. Run asks the UI for a path, proposing a name from
 * DefaultName. Export then fetches each record with get_record, maps it with CRecordMapper and
 * writes it with CGpxWriter into a QSaveFile, which it either commits or discards. m_record is
 * reused for every fetch, and its strings are freed in the destructor. Records that cannot be read
 * or have no coordinates are counted and skipped; they do not end the export.
 */
#include "CGpxExportJob.h"

#include "CGpxWriter.h"
#include "CRecordMapper.h"
#include "GeoText.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

QString HomeFolder(const QBEX_INVOKE& invoke) {
    // A null app_folder gives an empty folder.
    return invoke.app_folder ? QString::fromUtf16(invoke.app_folder) : QString();
}

} // namespace

CGpxExportJob::CGpxExportJob(const QBEX_INVOKE& invoke)
    : m_invoke(invoke), m_ui(QStringLiteral("GPX Export"), HomeFolder(invoke)),
      m_settings(CGpxSettings::Load(HomeFolder(invoke))) {
    m_record.version = 3;
    m_ui.SetDefaultFolder(m_settings.exportFolder);
}

CGpxExportJob::~CGpxExportJob() {
    // Releases the strings of whatever m_record last held.
    qbex_record_free_strings(&m_record);
}

// A single record is offered under its waypoint ID, a set under a general name.
QString CGpxExportJob::DefaultName() {
    QString name = QStringLiteral("quarrybook.gpx");
    if (m_invoke.role == QBEX_ROLE_EXPORT_RECORD && m_invoke.record_count == 1 &&
        m_invoke.get_record(&m_record)) {
        QString code = CRecordMapper::Get(m_record.wpt);
        // Slashes are removed so the waypoint ID cannot add folders to the file name. An ID made
        // only of slashes falls back to quarrybook.gpx.
        code.remove(QChar(u'/'));
        if (!code.isEmpty()) {
            name = code + QStringLiteral(".gpx");
        }
    }
    // The host's record cursor is rewound whether or not a record was fetched above.
    m_invoke.reset_records();
    return name;
}

int CGpxExportJob::Run() {
    const QString path = m_ui.ExportFile(QStringLiteral("Export GPX File"), DefaultName(),
                                         QStringLiteral("GPX files (*.gpx);;All files (*)"));
    // An empty path means no file was chosen, so nothing is written and the result is 0.
    return path.isEmpty() ? 0 : Export(path);
}

int CGpxExportJob::Export(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!m_ui.OpenForWriting(file)) {
        return 0;
    }
    CGpxWriter writer(file);
    bool ok = writer.Begin();
    int written = 0;
    int unreadable = 0;
    int withoutPosition = 0;
    bool cancelled = false;
    // A negative record_count counts as no records.
    const int count = std::max(m_invoke.record_count, 0);
    m_ui.BeginProgress(QStringLiteral("Exporting records..."), count);
    m_invoke.reset_records();
    // The loop also ends at the first failed write, and ok stays false for the error report below.
    for (int i = 0; i < count && ok; ++i) {
        if (!m_ui.Step(i)) {
            cancelled = true;
            break;
        }
        // A queued record deleted meanwhile fails alone; the records after it still come.
        if (!m_invoke.get_record(&m_record)) {
            ++unreadable;
            continue;
        }
        CGeoRecord record = CRecordMapper::FromRecord(m_record);
        if (!record.HasCoordinates()) {
            ++withoutPosition;
            continue;
        }
        if (m_settings.encodeHints) {
            record.hints = qbgeo::Rot13(record.hints);
        }
        // A negative logsPerCache keeps every log. A value of 0 drops all of them, and 2 keeps the
        // first two.
        if (m_settings.logsPerCache >= 0 && record.logs.size() > size_t(m_settings.logsPerCache)) {
            record.logs.resize(size_t(m_settings.logsPerCache));
        }
        ok = writer.Write(record);
        written += ok ? 1 : 0;
    }
    m_ui.EndProgress();
    // End is not called once a write has failed.
    ok = ok && writer.End();
    if (cancelled) {
        // Discarding the temporary file leaves any existing file at path as it was.
        file.cancelWriting();
        m_ui.Report(QStringLiteral("The export was cancelled; %1 was not written.").arg(fileName),
                    false);
        return 0;
    }
    if (!ok || !file.commit()) {
        // The writer's own error is preferred. file.errorString is used when the writer gave none,
        // as with a failed commit.
        const QString why =
            writer.ErrorString().isEmpty() ? file.errorString() : writer.ErrorString();
        file.cancelWriting();
        m_ui.Report(QStringLiteral("%1 cannot be written: %2").arg(fileName, why), true);
        return 0;
    }
    QStringList lines;
    lines << QStringLiteral("%1 records written to %2.").arg(written).arg(fileName);
    if (unreadable > 0) {
        lines << QStringLiteral("%1 records could not be read from the database.").arg(unreadable);
    }
    if (withoutPosition > 0) {
        lines
            << QStringLiteral("%1 records without coordinates were left out.").arg(withoutPosition);
    }
    // The summary is flagged as a problem only when records could not be read; records without
    // coordinates alone do not flag it.
    m_ui.Report(lines.join(u'\n'), unreadable > 0);
    // The file was committed, yet this is 0 when every record was skipped.
    return written;
}
