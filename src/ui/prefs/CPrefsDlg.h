#pragma once

#include "settings/CPreferences.h"
#include "ui/framework/CPropertySheetEx.h"

class CCacheDb;
class CPrefActionsPage;
class CPrefListPage;
class CPrefOptionsPage;
class CPrefPluginPage;

// "Preferences": the centre point and list display ("List"), general options ("Options"), what a
// find and a non-find do ("Found", "DNF": one page class in two modes) and the configuration
// plug-ins ("Plugins"). The pages work on copies of the settings, written back and saved only on
// OK; the sheet reopens on the page last shown.
class CPrefsDlg : public CPropertySheetEx {
    Q_OBJECT
public:
    static const QString kHelpTopic;
    static const QString kRestartQuestion;

    // `db` is the list's open database (null when none is open): the categories of the Found and
    // DNF pages come from it.
    explicit CPrefsDlg(CCacheDb* db, QWidget* parent = nullptr);
    ~CPrefsDlg() override;

    // Runs the sheet; on OK stores and saves the settings. Returns the sheet's result.
    int Run();
    // After OK: the centre point changed (distances must be computed again).
    bool CenterChanged() const { return m_centerChanged; }
    // After OK: the user chose to end the program so that a new list font takes effect.
    bool ExitRequested() const { return m_exitRequested; }

    CPreferences& Prefs() { return m_prefs; }
    CCacheDb* Db() const { return m_db; }
    CPrefListPage* ListPage() const { return m_list; }
    CPrefOptionsPage* OptionsPage() const { return m_options; }
    CPrefActionsPage* FoundPage() const { return m_found; }
    CPrefActionsPage* NotFoundPage() const { return m_notFound; }
    CPrefPluginPage* PluginPage() const { return m_plugins; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CCacheDb* m_db;
    CPreferences m_prefs;
    CPrefListPage* m_list;
    CPrefOptionsPage* m_options;
    CPrefActionsPage* m_found;
    CPrefActionsPage* m_notFound;
    CPrefPluginPage* m_plugins;
    bool m_centerChanged = false;
    bool m_exitRequested = false;
};
