/*
 * Edits the record editor's three custom fields. The constructor makes one edit per field and
 * hands each to TouchOnChange with the editor. OnInitPage loads m_custom1 to m_custom3 into them,
 * and OnKillActive copies them back in the same order.
 */
#include "ui/editors/CRecCustomPage.h"

#include "editors/CRecEditor.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QFormLayout>

CRecCustomPage::CRecCustomPage(CRecEditor& editor, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Custom"), parent), m_editor(editor) {
    auto* form = new QFormLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_custom[i] = new CMenuEdit(this);
        // Labels count from 1, so m_custom[0] is "Custom 1:".
        AddFormRow(*form, QStringLiteral("Custom %1:").arg(i + 1), m_custom[i]);
        TouchOnChange(editor, m_custom[i]);
    }
}

void CRecCustomPage::OnInitPage() {
    m_custom[0]->setText(m_editor.m_custom1);
    m_custom[1]->setText(m_editor.m_custom2);
    m_custom[2]->setText(m_editor.m_custom3);
}

bool CRecCustomPage::OnKillActive() {
    m_editor.m_custom1 = m_custom[0]->text();
    m_editor.m_custom2 = m_custom[1]->text();
    m_editor.m_custom3 = m_custom[2]->text();
    return true;
}
