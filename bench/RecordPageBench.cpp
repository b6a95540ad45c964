// Building record pages: the main page of a record with 20 past logs, and opening a record of a
// 50,000-record database (related waypoints query plus the main page).
#include "BenchHome.h"
#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CDbStatement.h"
#include "recordview/CPageSink.h"
#include "recordview/CRecPageGenerator.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>

namespace {

// A page display that only keeps the size of what it is given.
class CCountingSink : public CPageSink {
public:
    void Clear() override { size = 0; }
    void SetImageShrink(bool) override {}
    void AppendHtml(const QString& html) override { size += html.size(); }
    void EndOfSource() override {}
    void ScrollToAnchor(const QString&) override {}
    qsizetype size = 0;
};

void BM_MainPage20Logs(benchmark::State& state) {
    const CCacheRecord record = BusyRecord();
    CRecPageGenerator generator(record, nullptr);
    generator.SetHyperlinks({QStringLiteral("Show Map"), QStringLiteral("mapper")});
    generator.PrepareRelatedSection();
    CCountingSink sink;
    for (auto _ : state) {
        generator.ShowPage(QStringLiteral("main"), sink);
        benchmark::DoNotOptimize(sink.size);
    }
    state.counters["html_chars"] = double(sink.size);
}
BENCHMARK(BM_MainPage20Logs)->Unit(benchmark::kMicrosecond);

// What opening the record view costs: the generator's lists, the related waypoints query on a
// database of 50,000 records and the main page.
void BM_OpenRecord20Logs50k(benchmark::State& state) {
    BenchHome home;
    std::unique_ptr<CCacheDb> db = home.OpenDb(QStringLiteral("Bench"));
    if (!db) {
        state.SkipWithError("cannot create the database");
        return;
    }
    GenerateRecords(*db, 50000);
    CCacheRecord parking;
    parking.wpt = QStringLiteral("PK12AB");
    parking.name = QStringLiteral("Parking");
    db->SaveRecord(parking, true);

    const CCacheRecord record = BusyRecord();
    CCountingSink sink;
    for (auto _ : state) {
        CRecPageGenerator generator(record, db.get());
        generator.PrepareRelatedSection();
        generator.ShowPage(QStringLiteral("main"), sink);
        benchmark::DoNotOptimize(sink.size);
    }
}
BENCHMARK(BM_OpenRecord20Logs50k)->Unit(benchmark::kMillisecond);

// The related waypoints of a GC record in a database of 50,000 records, side by side: the
// statement that defines them, which scans the table, and GetAdditionalWaypoints, which reads
// the waypoint index and then the few matches by id.
std::unique_ptr<CCacheDb> RelatedDb(BenchHome& home) {
    std::unique_ptr<CCacheDb> db = home.OpenDb(QStringLiteral("Bench"));
    if (!db)
        return db;
    GenerateRecords(*db, 50000);
    for (const char* wpt : {"PK12AB", "TR12AB", "0112AB"}) {
        CCacheRecord related;
        related.wpt = QString::fromLatin1(wpt);
        related.name = QStringLiteral("Related ") + related.wpt;
        db->SaveRecord(related, true);
    }
    return db;
}

void BM_RelatedByTableScan50k(benchmark::State& state) {
    BenchHome home;
    std::unique_ptr<CCacheDb> db = RelatedDb(home);
    if (!db) {
        state.SkipWithError("cannot create the database");
        return;
    }
    for (auto _ : state) {
        CDbStatement rows;
        int count = 0;
        if (db->Execute(QStringLiteral("select wpt,name from t_main where wpt like '__12AB'  and "
                                       "wpt<>'GC12AB'"),
                        rows)) {
            while (rows.Next() == CDbStatement::Step::Row)
                ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_RelatedByTableScan50k)->Unit(benchmark::kMillisecond);

void BM_RelatedThroughIndex50k(benchmark::State& state) {
    BenchHome home;
    std::unique_ptr<CCacheDb> db = RelatedDb(home);
    if (!db) {
        state.SkipWithError("cannot create the database");
        return;
    }
    for (auto _ : state) {
        QString out;
        benchmark::DoNotOptimize(db->GetAdditionalWaypoints(QStringLiteral("GC12AB"), out));
    }
}
BENCHMARK(BM_RelatedThroughIndex50k)->Unit(benchmark::kMillisecond);

} // namespace
