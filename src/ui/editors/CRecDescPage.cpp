/*
 * Edits the record editor's description in one multi-line edit that grows with the page;
 * OnInitPage loads it and OnKillActive writes it back.
 */
#include "ui/editors/CRecDescPage.h"

#include "editors/CRecEditor.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuTextEdit.h"

#include <QLabel>
#include <QVBoxLayout>

CRecDescPage::CRecDescPage(CRecEditor& editor, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Desc"), parent), m_editor(editor),
      m_descr(new CMenuTextEdit(this)) {
    auto* label = new QLabel(QStringLiteral("Description:"), this);
    label->setBuddy(m_descr);
    m_descr->setAccessibleName(QStringLiteral("Description"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_descr);
    StretchControl(m_descr);
}

void CRecDescPage::OnInitPage() {
    m_descr->SetText(m_editor.m_descr);
    // Hooked up only after the stored text is loaded, so the load itself is not taken as an edit.
    TouchOnChange(m_editor, m_descr);
}

bool CRecDescPage::OnKillActive() {
    m_editor.m_descr = m_descr->Text();
    return true;
}
