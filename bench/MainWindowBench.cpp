// The main window with 10,000 and 100,000 records: the time from process start to a filled and
// painted list, the repaint after a tap on a column header re-sorts it, the list after a search
// text typed into the filter editor, Delete Records of the records in view and Compact Database.
//
//   bench_mainwindow                                    the benchmarks
//   bench_mainwindow --screenshot <file.png> [count]    a picture of the main window with those
//                                                       records (10,000 unless given)
//
// Each start-up sample runs this program again as a child ("--child") in the prepared home
// folder: the child starts Quarrybook exactly as the program does and writes one line once the
// list has been filled and painted; the parent times from starting the process to that line. The
// other benchmarks start Quarrybook in this process and run its commands as a tap on the menu
// item would; questions are answered by a script (BenchUserInterface), dialogs by CModalRunner's
// script, so nothing ever waits for a user.

#include "BenchHome.h"

#include "app/CGlobalObjects.h"
#include "app/CMainApp.h"
#include "db/CCacheDb.h"
#include "settings/CAppSettings.h"
#include "settings/CSettingsStore.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/CQtUserInterface.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/list/CFilterEditDlg.h"
#include "ui/list/CFilterMiscPage.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>

namespace {

// Every tenth record of the generated databases is filed in kPickedCategory: with 100,000
// records, 10,000 of them are in view when that category is chosen.
constexpr int kPickEvery = 10;

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("bench_mainwindow"), nullptr};
QString g_selfPath;

// Faults of the scripted dialogs and questions during the current benchmark.
QStringList g_faults;

// A home folder with one generated database per record count ("Records10000", ...), for the
// whole program run; main removes it before the program's static objects go.
std::unique_ptr<BenchHome> g_home;
std::set<int> g_generated;

QString DbName(int count) {
    return QStringLiteral("Records%1").arg(count);
}

BenchHome& Home() {
    if (!g_home)
        g_home = std::make_unique<BenchHome>();
    return *g_home;
}

QString DbFile(const QString& name) {
    return Home().Path(QStringLiteral("DB_Files/") + name);
}

// The database of `count` records, generated on first use.
void EnsureDatabase(int count) {
    BenchHome& home = Home();
    if (g_generated.count(count))
        return;
    home.InstallGlobals();
    std::unique_ptr<CCacheDb> db = home.OpenDb(DbName(count));
    GenerateRecords(*db, count, 1, true, kPickEvery);
    g_generated.insert(count);
}

// The settings a user in the field would have: a centre point, sorted by distance, columns with
// distance and bearing, no filter; the database and the category as given. Written to the home
// folder, where the next program start reads them.
void ConfigureList(const QString& database, const QString& category = kAllCategory) {
    CAppSettings& settings = Home().Settings();
    settings.m_database = database;
    settings.m_centerLat = 47.62;
    settings.m_centerLon = -122.35;
    settings.m_sortColumn = kKindDistance;
    settings.m_sortAscend = 1;
    settings.m_showDistUnits = 1;
    settings.ClearFilters(); // saves every setting
    CSettingsStore store;
    store.WriteText(QStringLiteral("ListView"), QStringLiteral("Columns"),
                    QStringLiteral("CDEFGHKLIJ"));
    store.WriteText(QStringLiteral("ListView"), QStringLiteral("Category"), category);
}

// A fresh copy of a database file under another name (an older copy is replaced), on the disk:
// otherwise the first commit of a timed command would wait for the whole copy to be written.
bool CopyDatabase(const QString& from, const QString& to) {
    QFile::remove(DbFile(to));
    if (!QFile::copy(DbFile(from), DbFile(to)))
        return false;
    QFile copy(DbFile(to));
    return copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
}

// The offscreen platform warns about every dialog shown; the benchmark output stays readable
// without those lines.
QtMessageHandler g_qtMessages = nullptr;
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints")))
        g_qtMessages(type, context, text);
}

QApplication& App() {
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_qtMessages = qInstallMessageHandler(DropPlatformNotices);
        new QApplication(g_argc, g_argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

// The user-interface seam of the in-process runs: questions are answered from a script, other
// messages are taken as read. An error or a question without an answer is a fault.
class BenchUserInterface : public CUserInterface {
public:
    void Answer(const QString& question, MsgAnswer answer) {
        m_answers.push_back({question, answer});
    }

    MsgAnswer MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override {
        if (icon == MsgIcon::Stop)
            g_faults << QStringLiteral("Error shown: ") + text;
        if (buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        if (m_answers.empty() || m_answers.front().first != text) {
            g_faults << QStringLiteral("Question without an answer: ") + text;
            return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        }
        const MsgAnswer answer = m_answers.front().second;
        m_answers.pop_front();
        return answer;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool ShellOpen(const QString&) override { return false; }
    bool OpenHelp(const QString&) override { return false; }

private:
    std::deque<std::pair<QString, MsgAnswer>> m_answers;
};

// Starts Quarrybook in this process, as the program does, and waits for the filled list. With
// `scripted`, questions go to the bench's script and dialogs run scripted; else the program's
// own Qt user interface is installed (the start-up runs show nothing).
class RunningApp {
public:
    explicit RunningApp(bool scripted = false) {
        if (scripted) {
            m_ui = std::make_unique<BenchUserInterface>();
            CModalRunner::SetScripted(true);
            CModalRunner::SetFailureHandler([](const QString& message) { g_faults << message; });
        } else {
            m_ui = std::make_unique<CQtUserInterface>();
        }
        CUserInterface::Install(m_ui.get());
        m_globals = std::make_unique<CGlobalObjects>();
        m_globals->App().InitInstance(QString());
        while (!View()->StartupDone())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        View()->viewport()->installEventFilter(&m_paints);
    }
    ~RunningApp() {
        m_globals->App().DestroyMainFrame();
        m_globals->App().ExitInstance();
        m_globals.reset();
        CUserInterface::Install(nullptr);
        CModalRunner::SetScripted(false);
        CModalRunner::SetFailureHandler(nullptr);
    }
    CMainFrame* Frame() const { return m_globals->App().MainFrame(); }
    CRecListView* View() const { return Frame()->ListView(); }
    // The scripted seam; only with `scripted`.
    BenchUserInterface& Ui() { return static_cast<BenchUserInterface&>(*m_ui); }

    // The window at its benchmark size, drawn once.
    void ShowWindow() {
        Frame()->resize(720, 540);
        Frame()->grab();
    }
    // What follows a command in the program: the event loop runs the posted work, which draws
    // what the command marked for drawing; a list that was not drawn on the way is drawn then.
    void Repaint() {
        const int before = m_paints.count;
        QApplication::processEvents();
        if (m_paints.count == before)
            View()->viewport()->repaint();
    }

private:
    // Counts the paint events of the list.
    struct PaintCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
        int count = 0;
    };

    std::unique_ptr<CUserInterface> m_ui;
    std::unique_ptr<CGlobalObjects> m_globals;
    PaintCounter m_paints;
};

// Stops a benchmark with the faults of its scripted run, if any; true when there were none.
bool NoFaults(benchmark::State& state) {
    if (g_faults.isEmpty())
        return true;
    state.SkipWithError(g_faults.join(QStringLiteral("; ")).toStdString().c_str());
    g_faults.clear();
    return false;
}

int RunChild(const char* screenshot) {
    App();
    {
        RunningApp app;
        app.Frame()->resize(720, 540);
        // Everything the window shows, drawn once.
        const QPixmap picture = app.Frame()->grab();
        std::printf("painted %d rows\n", app.View()->model()->rowCount());
        std::fflush(stdout);
        if (screenshot)
            picture.save(QString::fromLocal8Bit(screenshot));
    }
    return 0;
}

void BM_ProcessStartToPaintedList(benchmark::State& state) {
    const int count = int(state.range(0));
    EnsureDatabase(count);
    ConfigureList(DbName(count));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QByteArray line;
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(g_selfPath, {QStringLiteral("--child")});
        line.clear();
        while (!line.contains('\n') && child.waitForReadyRead(60000))
            line += child.readAllStandardOutput();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        child.waitForFinished(60000);
        if (!line.startsWith("painted")) {
            state.SkipWithError("the child did not paint its list");
            break;
        }
    }
    state.SetLabel(line.trimmed().toStdString());
}
BENCHMARK(BM_ProcessStartToPaintedList)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A tap on a column header (Name "G" or Distance "K"): the re-sort of every row, toggling the
// direction at each tap, and the repaint of the list.
void BM_HeaderTapResortRepaint(benchmark::State& state) {
    const int count = int(state.range(0));
    EnsureDatabase(count);
    ConfigureList(DbName(count));
    App();
    RunningApp app;
    app.ShowWindow();
    CRecListView* view = app.View();
    const QChar letter = QChar(char16_t(state.range(1)));
    const int column = int(view->ColumnLetters().indexOf(letter));
    for (auto _ : state) {
        view->SortByColumn(column);
        view->viewport()->repaint();
    }
    state.SetLabel(QStringLiteral("column %1, %2 rows")
                       .arg(letter)
                       .arg(view->model()->rowCount())
                       .toStdString());
}
BENCHMARK(BM_HeaderTapResortRepaint)
    ->ArgsProduct({{10000, 100000}, {'G', 'K'}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Runs "Edit Filters" with a search text typed on the Misc page and OK tapped. The time from the
// OK to the repainted list is added to `elapsedNs` when it is given.
void TypeSearchText(RunningApp& app, const QString& text, qint64* elapsedNs) {
    QElapsedTimer clock;
    CModalRunner::ScriptAs<CFilterEditDlg>([&](CFilterEditDlg& sheet) {
        sheet.SetActivePage(2); // Misc
        sheet.MiscPage()->TextEdit()->setText(text);
        clock.start();
        sheet.accept();
    });
    app.Frame()->RunCommand(CommandId::EditFilters);
    app.Repaint();
    if (elapsedNs)
        *elapsedNs = clock.nsecsElapsed();
}

// The search text of the filter changes: the list filters and sorts again (by distance) and is
// repainted, timed from the filter editor's OK. Second argument 0: "mill" typed into a list
// without a search text (about a sixth of the records stay); 1: the same text removed again,
// every record comes back.
void BM_FilterTextRepaint(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool clearing = state.range(1) != 0;
    EnsureDatabase(count);
    ConfigureList(DbName(count));
    App();
    RunningApp app(true);
    app.ShowWindow();
    const QString mill = QStringLiteral("mill");
    for (auto _ : state) {
        qint64 elapsed = 0;
        TypeSearchText(app, clearing ? mill : QString(), nullptr);
        TypeSearchText(app, clearing ? QString() : mill, &elapsed);
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    if (!NoFaults(state))
        return;
    state.counters["rows"] = app.View()->model()->rowCount();
    state.SetLabel(clearing ? "search text removed" : "search text \"mill\"");
}
BENCHMARK(BM_FilterTextRepaint)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The same as BM_FilterTextRepaint/<count>/0, but the first change of the filters after the
// program started: nothing the list keeps from one filter change to the next (such as the sizes of
// the texts it measured to size its columns) helps yet, beyond what the start left. The start is
// not timed.
void BM_FilterTextFirstAfterStart(benchmark::State& state) {
    const int count = int(state.range(0));
    EnsureDatabase(count);
    App();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ConfigureList(DbName(count));
        auto app = std::make_unique<RunningApp>(true);
        app->ShowWindow();
        qint64 elapsed = 0;
        TypeSearchText(*app, QStringLiteral("mill"), &elapsed);
        rows = app->View()->model()->rowCount();
        app.reset();
        state.ResumeTiming();
        state.SetIterationTime(double(elapsed) / 1e9);
        if (!NoFaults(state))
            break;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FilterTextFirstAfterStart)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

const QString kDeleteQuestion =
    QStringLiteral("Delete all records currently in view from database?");

// Delete Records with the category kPickedCategory chosen: a tenth of the records in view (10,000
// of 100,000) are deleted and the list repainted. Each sample works on a fresh copy of the
// generated database, started with that category; copying and starting are not timed.
void BM_DeleteRecordsInView(benchmark::State& state) {
    const int count = int(state.range(0));
    EnsureDatabase(count);
    App();
    const QString copy = QStringLiteral("DeleteTest");
    int inView = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!CopyDatabase(DbName(count), copy)) {
            state.SkipWithError("cannot copy the database");
            break;
        }
        ConfigureList(copy, kPickedCategory);
        auto app = std::make_unique<RunningApp>(true);
        app->ShowWindow();
        inView = app->View()->List().VisibleCount();
        app->Ui().Answer(kDeleteQuestion, MsgAnswer::Yes);
        state.ResumeTiming();

        app->Frame()->RunCommand(CommandId::DeleteRecords);
        app->Repaint();

        state.PauseTiming();
        const int left = app->View()->Database()->CountRecords();
        app.reset();
        if (left != count - inView)
            g_faults << QStringLiteral("%1 records left").arg(left);
        state.ResumeTiming();
        if (!NoFaults(state))
            break;
    }
    state.counters["deleted"] = inView;
}
BENCHMARK(BM_DeleteRecordsInView)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The database after Delete Records of its kPickedCategory records, made once.
QString DatabaseAfterDelete(int count) {
    const QString name = QStringLiteral("AfterDelete%1").arg(count);
    if (QFile::exists(DbFile(name)))
        return name;
    EnsureDatabase(count);
    if (!CopyDatabase(DbName(count), name))
        return QString();
    ConfigureList(name, kPickedCategory);
    RunningApp app(true);
    app.Ui().Answer(kDeleteQuestion, MsgAnswer::Yes);
    app.Frame()->RunCommand(CommandId::DeleteRecords);
    return name;
}

// Compact Database on the database of BM_DeleteRecordsInView after its delete (a tenth of the
// records gone, all categories shown): the rebuild of the file, the compaction of the travel bug
// inventory and the reload of the list, to the repainted list. Each sample works on a fresh copy.
void BM_CompactDatabaseCommand(benchmark::State& state) {
    const int count = int(state.range(0));
    App();
    const QString source = DatabaseAfterDelete(count);
    const QString copy = QStringLiteral("CompactTest");
    qint64 before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (source.isEmpty() || !CopyDatabase(source, copy)) {
            state.SkipWithError("cannot make the database");
            break;
        }
        ConfigureList(copy);
        before = QFile(DbFile(copy)).size();
        auto app = std::make_unique<RunningApp>(true);
        app->ShowWindow();
        app->Ui().Answer(QStringLiteral("To compact a database, there must be at least enough "
                                        "free space for another copy of it.  Continue?"),
                         MsgAnswer::Yes);
        state.ResumeTiming();

        app->Frame()->RunCommand(CommandId::CompactDatabase);
        app->Repaint();

        state.PauseTiming();
        app.reset();
        after = QFile(DbFile(copy)).size();
        state.ResumeTiming();
        if (!NoFaults(state))
            break;
    }
    state.counters["MB_before"] = double(before) / 1e6;
    state.counters["MB_after"] = double(after) / 1e6;
}
BENCHMARK(BM_CompactDatabaseCommand)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// CCacheDb::Compact alone on the same database, on a connection of its own.
void BM_CompactDb(benchmark::State& state) {
    const int count = int(state.range(0));
    App();
    const QString source = DatabaseAfterDelete(count);
    const QString copy = QStringLiteral("CompactTest");
    Home().InstallGlobals();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CCacheDb> db;
        if (!source.isEmpty() && CopyDatabase(source, copy))
            db = Home().OpenDb(copy);
        if (!db) {
            state.SkipWithError("cannot make the database");
            break;
        }
        state.ResumeTiming();
        const bool compacted = db->Compact();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
        if (!compacted) {
            state.SkipWithError("the database was not compacted");
            break;
        }
    }
}
BENCHMARK(BM_CompactDb)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    g_selfPath = QString::fromLocal8Bit(argv[0]);
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(nullptr);
    int result = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        const int count = argc >= 4 ? std::atoi(argv[3]) : 10000;
        EnsureDatabase(count);
        ConfigureList(DbName(count));
        result = RunChild(argv[2]);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_home.reset();
    return result;
}
