// Fuzz target: the record page generator on a record whose fields come from the input. The input
// is split at zero bytes into the text fields, in the order below; the first byte picks the log
// type. Every page the record has is built into a CPageRecorder.
#include "FuzzSupport.h"
#include "db/CCacheRecord.h"
#include "recordview/CPageRecorder.h"
#include "recordview/CRecPageGenerator.h"
#include "util/TextHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CCacheRecord record;
    InitRecord(record, kRecordVersion, false);
    if (size > 0) {
        record.log_type = data[0] % 5; // 4 is out of range on purpose
        ++data;
        --size;
    }
    const QList<QByteArray> parts = InputBytes(data, size).split('\0');
    QString* const fields[] = {
        &record.name,    &record.rtype,    &record.wpt,       &record.diff,  &record.terr,
        &record.owner,   &record.cont,     &record.descr,     &record.hints, &record.past_log,
        &record.url,     &record.img_urls, &record.log_notes, &record.bugs,  &record.custom1,
        &record.custom2, &record.custom3,  &record.find_rat,
    };
    const qsizetype count = std::min<qsizetype>(parts.size(), std::size(fields));
    for (qsizetype i = 0; i < count; ++i)
        *fields[i] = QString::fromUtf8(parts[i]);
    // A part beyond the text fields gives the position, as the user would have typed it.
    if (parts.size() > qsizetype(std::size(fields))) {
        const QList<QByteArray> position = parts.back().split(' ');
        record.lat = position.value(0).toDouble();
        record.lon = position.value(1).toDouble();
    }

    CRecPageGenerator generator(record, nullptr);
    generator.BuildLists();
    generator.PrepareRelatedSection();
    generator.SetHyperlinks({QStringLiteral("Search nearby"), QStringLiteral("Search Nearby")});
    generator.SetVoiceNoteQuery([] { return true; });
    CPageRecorder recorder;
    QStringList pages = {QStringLiteral("main"),  QStringLiteral("main#logs"),
                         QStringLiteral("hints"), QStringLiteral("images"),
                         QStringLiteral("log-1"), QStringLiteral("image99999999999")};
    for (int n = 0; n <= generator.LogCount(); ++n)
        pages << QStringLiteral("log%1").arg(n);
    for (qsizetype n = 0; n <= generator.ImageLinks().size(); ++n)
        pages << QStringLiteral("image%1").arg(n);
    for (const QString& page : pages) {
        generator.ShowPage(page, recorder);
        recorder.Reset();
    }
    return 0;
}
