/*
 * Declares the Misc page of the filter editor, which holds a pointer to each of its seven controls
 * and hands them out through accessors.
 */
#pragma once

#include "ui/list/CFilterPage.h"

class CMenuEdit;
class QCheckBox;

// The "Misc" page of the filter editor: the search text, kept in lower case, and the six status
// switches.
class CFilterMiscPage : public CFilterPage {
    Q_OBJECT
public:
    explicit CFilterMiscPage(CFilterSettings& filters, QWidget* parent = nullptr);

    // This page has no lists to fill, so preparing it only means showing the working copy.
    void OnInitPage() override { LoadControls(); }
    void LoadControls() override;
    void SaveControls() override;

    CMenuEdit* TextEdit() const { return m_text; }
    QCheckBox* ExactMatchCheck() const { return m_exactMatch; }
    QCheckBox* FoundOnlyCheck() const { return m_foundOnly; }
    QCheckBox* NotFoundOnlyCheck() const { return m_notFoundOnly; }
    QCheckBox* ActiveOnlyCheck() const { return m_activeOnly; }
    QCheckBox* InactiveOnlyCheck() const { return m_inactiveOnly; }
    QCheckBox* NotesOnlyCheck() const { return m_notesOnly; }

private:
    CMenuEdit* m_text;
    QCheckBox* m_exactMatch;
    QCheckBox* m_foundOnly;
    QCheckBox* m_notFoundOnly;
    QCheckBox* m_activeOnly;
    QCheckBox* m_inactiveOnly;
    QCheckBox* m_notesOnly;
};
