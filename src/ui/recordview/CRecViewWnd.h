#pragma once

#include "recordview/CRecPageGenerator.h"
#include "ui/recordview/CPageBrowser.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class CCacheDb;
class CCacheRecord;
class CRecordPluginBar;
class QAction;
class QUrl;

// "Record View": one record read as its generated pages in a page display that fills the window,
// with the record plug-ins on a toolbar at the bottom. The display never navigates by itself:
// every activated link comes here. "#anchor" scrolls, "qbhv:PAGE" shows a page, "qbhva:ACTION"
// runs an action of the program (view online, go to a related record, edit, run a plug-in), and
// web and mail addresses go to the desktop; any other link (script, local file, data) does
// nothing. The page's images are fetched by the display without ever holding the page up.
// While the window is active the page display keeps the keyboard focus. Runs modally through
// CModalRunner; afterwards the caller reads Modified().
class CRecViewWnd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kToolbarRoles[] = {1, 2, 3, 4};

    // `record` is the caller's and stays loaded while the window is open; a change made through
    // the window (a bookmark, an edit) is made to it in place.
    CRecViewWnd(CCacheDb& db, CCacheRecord& record, QWidget* parent = nullptr);
    ~CRecViewWnd() override;

    // Runs the window modally.
    int DoModal();
    // The record or its flags were changed through the window.
    bool Modified() const { return m_modified; }

    // Acts on an activated link, as a tap on it does; false when the target is not the program's
    // and was left alone (not handed anywhere).
    void ActivateLink(const QString& target);
    // Shows a page by its name, optionally followed by "#" and an anchor.
    void ShowPage(const QString& pageName);

    CPageBrowser* PageDisplay() const { return m_page; }
    CRecordPluginBar* Toolbar() const { return m_toolbar; }
    QAction* ToolbarAction(int role) const;
    const CRecPageGenerator& Generator() const { return m_generator; }
    const CCacheRecord& Record() const { return m_record; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CBrowserSink;

    void OnAnchorClicked(const QUrl& url);
    void OnAction(const QString& action);
    // The edit requests of the page's links, run after the tap has been answered: the record
    // editor or the log editor on the record, and the page built anew when they stored it.
    void OnEditRequest(bool editRecord);
    void OnPluginLink(int index);
    void RunPlugin(int role);
    void UpdateToolbar();
    // The focus rule: while the window is active, focus that leaves the page display (to another
    // control of the window, or to none) comes back to it.
    void OnFocusChanged(QWidget* old, QWidget* now);

    CCacheDb& m_db;
    CCacheRecord& m_record;
    CRecPageGenerator m_generator;
    CPageBrowser* m_page;
    CRecordPluginBar* m_toolbar;
    bool m_modified = false;
};
