/*
 * The Info2 page edits the container, owner, difficulty, terrain and disabled mark of the record
 * held by CRecEditor. The constructor lays out the controls and hooks change tracking once. Each
 * time the page is initialised, OnInitPage rebuilds the container list from the container types
 * option list and copies the record's values into the controls. OnKillActive writes them back into
 * the editor.
 */
#include "ui/editors/CRecInfo2Page.h"

#include "editors/CRecEditor.h"
#include "settings/COptionList.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

CRecInfo2Page::CRecInfo2Page(CRecEditor& editor, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Info2"), parent), m_editor(editor),
      m_container(new QComboBox(this)), m_owner(new CMenuEdit(this)), m_diff(new CMenuEdit(this)),
      m_terr(new CMenuEdit(this)), m_disabled(new QCheckBox(QStringLiteral("Disabled"), this)) {
    auto* form = new QFormLayout(this);
    AddFormRow(*form, QStringLiteral("Container:"), m_container);
    AddFormRow(*form, QStringLiteral("Owner:"), m_owner);
    AddFormRow(*form, QStringLiteral("Difficulty:"), m_diff);
    AddFormRow(*form, QStringLiteral("Terrain:"), m_terr);
    form->addRow(m_disabled);

    TouchOnChange(editor, m_container);
    for (CMenuEdit* edit : {m_owner, m_diff, m_terr})
        TouchOnChange(editor, edit);
    TouchOnChange(editor, m_disabled);
}

void CRecInfo2Page::OnInitPage() {
    QStringList containers;
    COptionList::ContainerTypes().GetItems(containers);
    // The record's own container stays choosable even when the list does not hold it.
    if (!m_editor.m_cont.isEmpty() && !containers.contains(m_editor.m_cont))
        containers.append(m_editor.m_cont);
    // FillSortedList clears the list and sorts it without regard to case, so the record's entry
    // must be selected afterwards by exact text.
    FillSortedList(*m_container, containers);
    // When no entry equals m_cont exactly, nothing is selected.
    SelectExact(*m_container, m_editor.m_cont);
    m_owner->setText(m_editor.m_owner);
    m_diff->setText(m_editor.m_diff);
    m_terr->setText(m_editor.m_terr);
    m_disabled->setChecked(m_editor.m_disabled);
}

bool CRecInfo2Page::OnKillActive() {
    // With no entry selected, the index is -1 and the record keeps its old container instead of
    // taking the empty text.
    if (m_container->currentIndex() >= 0)
        m_editor.m_cont = m_container->currentText();
    m_editor.m_owner = m_owner->text();
    m_editor.m_diff = m_diff->text();
    m_editor.m_terr = m_terr->text();
    m_editor.m_disabled = m_disabled->isChecked();
    // None of these fields is checked, so the page never refuses to be left.
    return true;
}
