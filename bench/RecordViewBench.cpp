// The record view in the running program, on the offscreen platform, with a database of
// 100,000 records: from View Record on the list to the painted view of a busy record (20 logs,
// 5 image links, an icon in each log's heading), and showing the hints page or a decoded log
// inside the open view, painted.

#include "BenchHome.h"

#include "app/CGlobalObjects.h"
#include "app/CMainApp.h"
#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/CQtUserInterface.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/recordview/CRecViewWnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <memory>

namespace {

constexpr int kRecordCount = 100000;

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("bench_recordview"), nullptr};

QApplication& App() {
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(g_argc, g_argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

// The home folder with the database "Default": the generated records, the busy record and the
// icon its logs name (a small picture in the home folder, where relative image paths point).
std::unique_ptr<BenchHome> g_home;
quint32 g_busyId = 0;

BenchHome& PreparedHome() {
    if (!g_home) {
        g_home = std::make_unique<BenchHome>();
        std::unique_ptr<CCacheDb> db = g_home->OpenDb(QStringLiteral("Default"));
        GenerateRecords(*db, kRecordCount);
        CCacheRecord busy = BusyRecord();
        db->SaveRecord(busy, true);
        g_busyId = busy.id;
        db.reset();
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(QColor(0xf0, 0xc0, 0x20));
        QFile file(g_home->Path(QStringLiteral("icon_smile.gif")));
        if (file.open(QIODevice::WriteOnly))
            icon.save(&file, "PNG");
    }
    return *g_home;
}

// Quarrybook started in this process as the program starts it, with the filled list.
class RunningApp {
public:
    RunningApp() {
        CUserInterface::Install(&m_ui);
        m_globals = std::make_unique<CGlobalObjects>();
        m_globals->App().InitInstance(QString());
        while (!View()->StartupDone())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Frame()->resize(720, 540);
        CModalRunner::SetScripted(true);
    }
    ~RunningApp() {
        CModalRunner::SetScripted(false);
        m_globals->App().DestroyMainFrame();
        m_globals->App().ExitInstance();
        m_globals.reset();
        CUserInterface::Install(nullptr);
    }
    CMainFrame* Frame() const { return m_globals->App().MainFrame(); }
    CRecListView* View() const { return Frame()->ListView(); }

private:
    CQtUserInterface m_ui;
    std::unique_ptr<CGlobalObjects> m_globals;
};

// View Record on the selected busy record, timed until the view has been painted whole; the
// view then closes and the list updates as after any view (not timed).
void BM_ViewRecordToPaintedView100k(benchmark::State& state) {
    PreparedHome();
    App();
    RunningApp app;
    app.View()->SelectRecord(g_busyId);
    if (!app.View()->SelectedSummary() || app.View()->SelectedSummary()->id != g_busyId) {
        state.SkipWithError("the busy record is not in the list");
        return;
    }
    qsizetype pageChars = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double seconds = 0;
        CModalRunner::ScriptAs<CRecViewWnd>([&](CRecViewWnd& view) {
            const QPixmap painted = view.grab();
            seconds = double(clock.nsecsElapsed()) / 1e9;
            pageChars = view.PageDisplay()->document()->characterCount();
            benchmark::DoNotOptimize(painted.cacheKey());
            view.reject();
        });
        clock.start();
        app.Frame()->RunCommand(CommandId::ViewRecord);
        state.SetIterationTime(seconds);
    }
    state.counters["page_chars"] = double(pageChars);
    state.counters["list_rows"] = double(app.View()->model()->rowCount());
}
BENCHMARK(BM_ViewRecordToPaintedView100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// In the open view: a tap on "decode" of the hints (0) or of the last log (1), the page built,
// laid out and painted.
void BM_ShowPageInOpenView(benchmark::State& state) {
    PreparedHome();
    App();
    RunningApp app;
    CCacheRecord record;
    if (!app.View()->Database()->LoadRecord(g_busyId, record)) {
        state.SkipWithError("the busy record cannot be loaded");
        return;
    }
    CRecViewWnd view(*app.View()->Database(), record);
    view.resize(480, 640);
    view.show();
    QApplication::processEvents();
    const QString link =
        state.range(0) == 0 ? QStringLiteral("qbhv:hints") : QStringLiteral("qbhv:log19");
    for (auto _ : state) {
        view.ActivateLink(link);
        view.PageDisplay()->viewport()->repaint();
        state.PauseTiming();
        view.ActivateLink(QStringLiteral("qbhv:main"));
        state.ResumeTiming();
    }
    state.SetLabel(link.toStdString());
}
BENCHMARK(BM_ShowPageInOpenView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_home.reset();
    return 0;
}
