/*
 * The Hints page edits the record's hints in a multi-line edit that grows with the page.
 * OnInitPage copies the hints from the shared CRecEditor into the edit and hooks change tracking;
 * OnKillActive copies the text back. The encode button rewrites the whole text through Rot13 and
 * marks the record as changed.
 */
#include "ui/editors/CRecHintsPage.h"

#include "editors/CRecEditor.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "util/TextHelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CRecHintsPage::CRecHintsPage(CRecEditor& editor, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Hints"), parent), m_editor(editor),
      m_hints(new CMenuTextEdit(this)),
      m_encode(new QPushButton(QStringLiteral("Encode / Decode"), this)) {
    auto* label = new QLabel(QStringLiteral("Hints:"), this);
    label->setBuddy(m_hints);
    m_hints->setAccessibleName(QStringLiteral("Hints"));
    m_encode->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_hints);
    layout->addWidget(m_encode, 0, Qt::AlignLeft);
    StretchControl(m_hints);
    connect(m_encode, &QPushButton::clicked, this, &CRecHintsPage::OnEncodeDecode);
}

void CRecHintsPage::OnInitPage() {
    m_hints->SetText(m_editor.m_hints);
    TouchOnChange(m_editor, m_hints);
}

bool CRecHintsPage::OnKillActive() {
    // Hints have no rule to check, so leaving this page is never refused.
    m_editor.m_hints = m_hints->Text();
    return true;
}

void CRecHintsPage::OnEncodeDecode() {
    // The full text is copied out, changed in place by Rot13, and put back as one edit.
    QString text = m_hints->Text();
    Rot13(text);
    m_hints->ReplaceTextAsTyped(text);
    // Pressing the button counts as a change of the record, whatever the text becomes.
    m_editor.Touch();
}
