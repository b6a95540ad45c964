#pragma once

#include "ui/list/CommandIds.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CGlobalObjects;
class CMainFrame;
class CRecListView;
class QDialog;
class QWidget;

// A new user's first use of the program, driven through its own main window, menus and dialogs
// (scripted through CModalRunner) in a fresh home folder, with a picture saved after each step:
//
//   1. the program is opened with a pocket query, which opens Import Records with the file and
//      GPX Import chosen; Start imports it for real;
//   2. the centre point is typed in the preferences, the list gets the Distance and Bearing
//      columns and is sorted by distance with a tap on its header;
//   3. View Record on the nearest cache;
//   4. Log Found on it with a note and the time of the find, then OK;
//   5. Export Records with Field Notes Export into a file beside the pocket query.
//
// Each step checks that the program reached the state it pictures; the first step that does not
// (or a dialog nobody scripted, or a window the plug-ins show unasked) ends the run with a
// message on stderr, and no picture of a wrong state is saved.
class CWalkthrough {
public:
    // Pictures go to `folder` as "walkthrough-<step>-<suffix>.png"; `workFolder` is the user's
    // own folder outside the home, where the pocket query lies and the field notes go.
    CWalkthrough(const QString& folder, const QString& suffix, const QString& workFolder);
    ~CWalkthrough();

    // Starts the program with `pocketQuery` on its command line, runs the steps and shuts the
    // program down. True when every step reached its state and every picture was written.
    bool Run(const QString& pocketQuery);

private:
    bool ImportPocketQuery(const QString& pocketQuery);
    bool FindNearest();
    bool ReadNearest();
    bool LogFind();
    bool ExportFieldNotes();

    // Reports a step that did not reach its state; always false.
    bool Fail(const QString& message);
    // Ends the step: reports the script faults it met and drops scripted steps left unused (a
    // dialog or menu that never opened); false when the step failed.
    bool StepDone(const char* step);
    bool Save(QWidget& widget, const char* name);
    // Presses the dialog's OK button, as the user does; fails when it has none.
    bool PressOk(QDialog& dialog);
    // Runs the event loop until `done` holds; false when `timeoutMs` passed first or a step
    // failed meanwhile.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);
    // Chooses a menu or command bar command as the user does; fails when it is disabled.
    bool Choose(CommandId command);
    // Taps a row, opens the record menu on it (tap and hold) and chooses the item `caption`;
    // `scriptDialogs` queues the steps of the dialogs that item opens.
    bool ChooseFromRecordMenu(int row, const QString& caption,
                              const std::function<void()>& scriptDialogs);
    // Answers the windows the plug-ins show themselves: their summary boxes and the file dialog
    // of an export, which gets m_saveAs.
    void AnswerPluginWindows();

    CMainFrame& Frame() const;
    CRecListView& View() const;

    QDir m_folder;
    QString m_suffix;
    QDir m_work;
    std::unique_ptr<CGlobalObjects> m_globals;
    QTimer m_pluginWindows;
    QString m_saveAs;        // the file an export dialog is given; empty while none is expected
    QStringList m_summaries; // the plug-ins' summary boxes, "<title>: <text>"
    QStringList m_faults;    // script faults of CModalRunner
    bool m_failed = false;
    // The record the walk-through reads and logs.
    quint32 m_nearestId = 0;
    QString m_nearestWpt;
};
