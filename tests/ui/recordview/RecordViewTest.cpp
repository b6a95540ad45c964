// The record view window from the list: opening it, its links and its toolbar.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "list/CRecordList.h"
#include "plugins/CPluginMgr.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/editors/CRecEditDlg.h"
#include "ui/editors/CRecInfoPage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/plugins/CRecordPluginBar.h"
#include "ui/recordview/CRecViewWnd.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <functional>

namespace {

class RecordViewTest : public CAppTestHome {
protected:
    // Opens the view of the selected record with Enter and runs `look` on it while it is open.
    void ViewSelected(const std::function<void(CRecViewWnd&)>& look) {
        // The flag stays false if Enter never shows the view, and the check after the key press
        // then fails; the script only runs when a CRecViewWnd is shown through CModalRunner.
        bool opened = false;
        CModalRunner::ScriptAs<CRecViewWnd>([&](CRecViewWnd& view) {
            opened = true;
            look(view);
            // `look` may already have closed the view, for example through a link, so the view is
            // rejected only while it is still shown; otherwise the modal run would never return to
            // the test.
            if (view.isVisible())
                view.reject();
        });
        QTest::keyClick(View(), Qt::Key_Return);
        EXPECT_TRUE(opened) << "Enter opens the record view";
    }

    // Saves a record whose description holds a script link and a local file link, so the link
    // tests have both on the page; returns the id SaveRecord gave it.
    quint32 AddCache(const QString& name, const QString& wpt) {
        CCacheRecord record;
        record.name = name;
        record.wpt = wpt;
        record.hints = QStringLiteral("Haqre gur fgbar");
        // The record's URL is built from the waypoint, and the view-online action is expected to
        // open exactly this address.
        record.url = QStringLiteral("https://coord.info/") + wpt;
        record.descr = QStringLiteral("<a href=\"javascript:alert(1)\">run</a> "
                                      "<a href=\"file:///etc/passwd\">file</a>");
        EXPECT_TRUE(Db()->SaveRecord(record, true));
        return record.id;
    }
};

// The second cache, PK12AB, is saved so the first record's page has a related waypoint to list and
// to go to.
TEST_F(RecordViewTest, EnterOpensTheViewAndTheLinksActAsThePageSays) {
    Start();
    const quint32 id = AddCache(QStringLiteral("Old Mill"), QStringLiteral("GC12AB"));
    AddCache(QStringLiteral("Parking"), QStringLiteral("PK12AB"));
    View()->Reload();
    View()->SelectRecord(id);
    bool enabled = false;
    // CommandState reports through its return value whether the command is known and writes
    // whether it is enabled into `enabled`; both must hold before Enter is pressed.
    ASSERT_TRUE(View()->CommandState(CommandId::ViewRecord, enabled));
    EXPECT_TRUE(enabled);

    ViewSelected([&](CRecViewWnd& view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Record View"));
        // Joining an empty list gives an empty string, so this passes only when UnnamedControls
        // reports no control of the view.
        EXPECT_EQ(UnnamedControls(&view).join(", "), QString());
        const QString main = view.PageDisplay()->toPlainText();
        EXPECT_TRUE(main.contains(QStringLiteral("Old Mill")));
        EXPECT_TRUE(main.contains(QStringLiteral("PK12AB"))) << "the related waypoint is listed";

        // The hints link switches the page to the hint section; the check looks for the wording
        // the page displays, which is not the string stored in the record; the main link then
        // returns to the main page so the later links act on it.
        view.ActivateLink(QStringLiteral("qbhv:hints"));
        EXPECT_TRUE(view.PageDisplay()->toPlainText().contains(QStringLiteral("Under the stone")));
        view.ActivateLink(QStringLiteral("qbhv:main"));

        // Unknown actions, out-of-range plug-in links, scripts and local files do nothing.
        for (const char* target :
             {"qbhva:unknown", "qbhva:plugin-7", "qbhva:plugin--1", "javascript:alert(1)",
              "file:///etc/passwd", "data:text/html,hi"})
            view.ActivateLink(QString::fromLatin1(target));
        // Lets any open request that the links queued reach `ui.opened` before checking that none
        // of them opened anything or closed the view.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.opened.isEmpty()) << ui.opened.join(", ").toStdString();
        EXPECT_TRUE(view.isVisible());

        // Only these two links are expected to open anything: view-online gives the record's URL
        // and a plain https link is passed on as it stands, in that order.
        view.ActivateLink(QStringLiteral("qbhva:view-online"));
        view.ActivateLink(QStringLiteral("https://example.org/page"));
        EXPECT_EQ(ui.opened,
                  QStringList({"https://coord.info/GC12AB", "https://example.org/page"}));

        // Going to a related record bookmarks this one and asks the program for the other.
        ui.opened.clear();
        // The go-to link names the other record by its waypoint; the request reaches the program
        // as "qbook:" plus that waypoint, the view counts as modified, and the bookmark is written
        // to the database at once, which LoadRecord confirms.
        view.ActivateLink(QStringLiteral("qbhva:goto-PK12AB"));
        EXPECT_EQ(ui.opened, QStringList({"qbook:PK12AB"}));
        EXPECT_TRUE(view.Modified());
        CCacheRecord stored;
        ASSERT_TRUE(Db()->LoadRecord(id, stored));
        EXPECT_TRUE(stored.flags & kFlagBookmarked);
    });
    // The list keeps the record selected and shows the bookmark.
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    // After the view closes, the list must still have the same record selected and its summary
    // must carry the bookmark flag written from inside the view.
    EXPECT_EQ(View()->SelectedSummary()->id, id);
    EXPECT_TRUE(View()->SelectedSummary()->flags & kFlagBookmarked);
    // An empty message list means no message box was shown at any point of the test.
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().join("\n").toStdString();
}

TEST_F(RecordViewTest, ToolbarButtonsNeedAPluginOfTheirRole) {
    Start();
    // With every plug-in removed, no toolbar role has a plug-in to serve it, so each action must
    // exist but stay disabled.
    RemovePlugins();
    const quint32 id = AddCache(QStringLiteral("Old Mill"), QStringLiteral("GC12AB"));
    View()->Reload();
    View()->SelectRecord(id);
    ViewSelected([](CRecViewWnd& view) {
        for (const int role : CRecViewWnd::kToolbarRoles) {
            SCOPED_TRACE(role);
            ASSERT_NE(view.ToolbarAction(role), nullptr);
            EXPECT_FALSE(view.ToolbarAction(role)->isEnabled());
        }
        // Role 4 is the Calculation button; its caption is checked so the disabled state is known
        // to belong to that button.
        EXPECT_EQ(view.ToolbarAction(4)->text(), QStringLiteral("Calculation"));
        EXPECT_FALSE(view.ToolbarAction(4)->isEnabled()) << "no plug-in calculates";
    });
}

TEST_F(RecordViewTest, ToolbarImagesFollowTheScreenDensity) {
    Start();
    CCacheRecord record;
    record.name = record.wpt = QStringLiteral("GC12AB");
    const struct {
        int dpi;
        int edge;
    } cases[] = {{96, 16}, {129, 16}, {130, 32}, {192, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        SetScreenDpi(c.dpi, c.dpi);
        // The view is built straight from an unsaved record, with no list or modal run, after the
        // density is set, since each case needs a new window.
        CRecViewWnd view(*Db(), record);
        EXPECT_EQ(view.Toolbar()->iconSize(), QSize(c.edge, c.edge));
        for (const int role : CRecViewWnd::kToolbarRoles) {
            QAction* action = view.ToolbarAction(role);
            ASSERT_NE(action, nullptr);
            SCOPED_TRACE(action->text().toStdString());
            EXPECT_FALSE(action->icon().isNull());
            // The icon must offer exactly one size, the edge of the case, and not a list of
            // several sizes to scale from.
            EXPECT_EQ(action->icon().availableSizes(), QList<QSize>({QSize(c.edge, c.edge)}));
            // Tool tip and accessible name both equal the action's caption, so a button without
            // text is still described.
            EXPECT_EQ(action->toolTip(), action->text());
            QWidget* button = view.Toolbar()->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->accessibleName(), action->text());
        }
    }
}

// While the window is active the page display has the keyboard focus, so the arrow keys scroll
// the page; focus that goes elsewhere in the window comes back, focus taken by another window
// stays there until the view is active again. The page fills the window above the toolbar at
// every size.
TEST_F(RecordViewTest, PageKeepsTheFocusAndFillsTheWindow) {
    Start();
    CCacheRecord record;
    record.name = record.wpt = QStringLiteral("GC12AB");
    // 200 copies of the line make the page taller than the window, so the scroll bar has a range
    // to move in.
    record.descr = QStringLiteral("A long description.\r\n").repeated(200);
    CRecViewWnd view(*Db(), record);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* page = view.PageDisplay();
    EXPECT_EQ(QApplication::focusWidget(), page);

    QScrollBar* bar = view.PageDisplay()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(&view, Qt::Key_Down);
    // One press of Down must move the bar by exactly one single step from the top, and Up must
    // bring it back to 0.
    EXPECT_EQ(bar->value(), bar->singleStep()) << "one press scrolls once";
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);

    // Focus is given to the button of toolbar role 1 and then simply taken from the page; each
    // time qWaitFor lets the event loop run for up to a second for the page to get the focus back.
    view.Toolbar()->widgetForAction(view.ToolbarAction(1))->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == page; }, 1000));
    page->clearFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == page; }, 1000));

    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    // The short wait gives the view a chance to take the focus back, so the check after it shows
    // that the view leaves the other window's focus alone.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), &other);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(QApplication::focusWidget(), page);

    for (const QSize size : {QSize(320, 400), QSize(900, 700), QSize(480, 640)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        // For each size the page starts at the window's corner, spans the full width and stops
        // where the toolbar begins; for 320 by 400 with a 40-pixel toolbar the page would be 320
        // by 360 and the toolbar's bottom row 399.
        EXPECT_EQ(page->geometry(),
                  QRect(0, 0, size.width(), size.height() - view.Toolbar()->height()));
        EXPECT_EQ(view.Toolbar()->geometry().bottom(), size.height() - 1);
    }
}

TEST_F(RecordViewTest, RequestForARecordNotLoadedSaysSo) {
    Start();
    View()->Reload();
    // No record has been saved, so the waypoint cannot be found and the request must end in
    // exactly one message.
    View()->ServeRequest(QStringLiteral("qbook:GC99999"));
    EXPECT_EQ(ui.Texts(), QStringList({"Requested record not found."}));
}

TEST_F(RecordViewTest, HostileDescriptionShowsAsTextAndItsLinksGoNowhere) {
    Start();
    CCacheRecord record;
    record.name = QStringLiteral("Trap");
    record.wpt = QStringLiteral("GC666");
    // The markup is followed by 5 * 1024 * 1024, that is 5,242,880, letters, so the page has to
    // show a very large description with the closing marker before it still present.
    record.descr = QStringLiteral("<script>document.write('x')</script><iframe src=\"https://evil."
                                  "example/\"></iframe><form action=\"https://evil.example/\">"
                                  "<input name=q></form><link rel=stylesheet href=\"https://evil."
                                  "example/s.css\"><b><i>unbalanced <a href=\"javascript:x()\">"
                                  "click</a> END-OF-TRAP") +
                   QString(5 * 1024 * 1024, QLatin1Char('z'));
    ASSERT_TRUE(Db()->SaveRecord(record, true));
    View()->Reload();
    View()->SelectRecord(record.id);
    ViewSelected([](CRecViewWnd& view) {
        const QString text = view.PageDisplay()->toPlainText();
        // The markup of the description is shown, not obeyed.
        EXPECT_TRUE(text.contains(QStringLiteral("<script>document.write('x')</script>")));
        EXPECT_TRUE(text.contains(QStringLiteral("END-OF-TRAP")));
        // A null resource for each address means the page holds nothing loaded for the stylesheet
        // link or the script link.
        for (const char* target : {"javascript:x()", "https://evil.example/s.css"})
            EXPECT_TRUE(
                view.PageDisplay()
                    ->document()
                    ->resource(QTextDocument::StyleSheetResource, QUrl(QString::fromLatin1(target)))
                    .isNull());
        // Activating the script link from the description must not add anything to `ui.opened`,
        // which is checked after the view closes.
        view.ActivateLink(QStringLiteral("javascript:x()"));
    });
    EXPECT_TRUE(ui.opened.isEmpty());
}

} // namespace

namespace {

TEST_F(RecordViewTest, EditLinksOpenTheEditorsAndThePageFollows) {
    Start();
    const quint32 id = AddCache(QStringLiteral("Old Mill"), QStringLiteral("GC12AB"));
    View()->Reload();
    View()->SelectRecord(id);
    ViewSelected([&](CRecViewWnd& view) {
        EXPECT_FALSE(view.PageDisplay()->toPlainText().contains(QStringLiteral("User Log")));
        // The log editor opens once the tap has been answered.
        CModalRunner::ScriptAs<CLogEditDlg>([](CLogEditDlg& sheet) {
            sheet.NotesPage()->TypeList()->setCurrentIndex(1);
            emit sheet.NotesPage()->TypeList()->activated(1);
            sheet.NotesPage()->NotesEdit()->SetText(QStringLiteral("Muddy path"));
            sheet.accept();
        });
        view.ActivateLink(QStringLiteral("qbhva:edit-log"));
        // Right after the link, the log editor's step is still waiting, so the editor is not
        // opened inside ActivateLink; processing events opens and runs it.
        EXPECT_EQ(CModalRunner::PendingSteps(), 1) << "not run inside the link's notice";
        QCoreApplication::processEvents();
        EXPECT_EQ(CModalRunner::PendingSteps(), 0);
        const QString page = view.PageDisplay()->toPlainText();
        // Type 1 shows on the page as "User Log - Note" with the typed note, and the view is
        // marked modified; the same type comes back as log_type 1 in the list afterwards.
        EXPECT_TRUE(page.contains(QStringLiteral("User Log - Note")));
        EXPECT_TRUE(page.contains(QStringLiteral("Muddy path")));
        EXPECT_TRUE(view.Modified());

        CModalRunner::ScriptAs<CRecEditDlg>([](CRecEditDlg& sheet) {
            sheet.InfoPage()->NameEdit()->setText(QStringLiteral("New Mill"));
            sheet.accept();
        });
        // The record editor is opened the same way; after its step runs, the page shows the new
        // name, and after the view closes the list summary shows it too.
        view.ActivateLink(QStringLiteral("qbhva:edit-record"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.PageDisplay()->toPlainText().contains(QStringLiteral("New Mill")));
    });
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->name, QStringLiteral("New Mill"));
    EXPECT_EQ(View()->SelectedSummary()->log_type, 1);
}

} // namespace
