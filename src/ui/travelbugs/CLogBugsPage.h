#pragma once

#include "ui/framework/CPropertyPageEx.h"

#include <functional>

class CLogEditor;
class CWaypointBug;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The "Bugs" page of "Edit Log Notes": the travel bugs listed for the cache being logged, with
// "Grab" (take the selected bug into the inventory), "Details" (correct its texts) and "Drop"
// (put a bug of the inventory into the cache). Every movement changes both databases at once and
// is written to the travel bug log; its line in the log notes waits for the log editor's OK.
class CLogBugsPage : public CPropertyPageEx {
    Q_OBJECT
public:
    // `notesChanged` is called after a movement changed the working notes and log type, so that
    // the Log page shows them.
    CLogBugsPage(CLogEditor& editor, std::function<void()> notesChanged, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* GrabButton() const { return m_grab; }
    QPushButton* DetailsButton() const { return m_details; }
    QPushButton* DropButton() const { return m_drop; }

    void OnGrab();
    void OnDetails();
    void OnDrop();

private:
    // Loads the selected bug of the cache and lets the user confirm its texts in the details
    // dialog; false when there is none, it cannot be read, or the user cancelled.
    bool EditSelectedBug(bool taking, CWaypointBug& bug);
    void Fill();
    void UpdateButtons();
    QListWidgetItem* AddEntry(const QString& name, quint32 id);

    CLogEditor& m_editor;
    std::function<void()> m_notesChanged;
    QListWidget* m_list;
    QPushButton* m_grab;
    QPushButton* m_details;
    QPushButton* m_drop;
};
