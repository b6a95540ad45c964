/*
 * Builds the Misc page, a text field above six check boxes, and copies values between them and the
 * shared working copy of the filters, one field at a time. LoadControls and SaveControls are the
 * two directions of one mapping, so a new switch needs a widget in the constructor, a line in each
 * method and a place in the layout loop.
 */
#include "ui/list/CFilterMiscPage.h"

#include "list/CFilterSettings.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

CFilterMiscPage::CFilterMiscPage(CFilterSettings& filters, QWidget* parent)
    : CFilterPage(QStringLiteral("Misc"), filters, parent), m_text(new CMenuEdit(this)),
      m_exactMatch(new QCheckBox(QStringLiteral("Exact Match"), this)),
      m_foundOnly(new QCheckBox(QStringLiteral("Found Only"), this)),
      m_notFoundOnly(new QCheckBox(QStringLiteral("Not Found Only"), this)),
      m_activeOnly(new QCheckBox(QStringLiteral("Active Only"), this)),
      m_inactiveOnly(new QCheckBox(QStringLiteral("Inactive Only"), this)),
      m_notesOnly(new QCheckBox(QStringLiteral("Records with Log Notes"), this)) {
    auto* page = new QVBoxLayout(this);
    auto* text = new QFormLayout;
    AddFormRow(*text, QStringLiteral("Text:"), m_text);
    page->addLayout(text);
    // The check boxes are stacked in this order below the text row.
    for (QCheckBox* check :
         {m_exactMatch, m_foundOnly, m_notFoundOnly, m_activeOnly, m_inactiveOnly, m_notesOnly})
        page->addWidget(check);
    page->addStretch(1);
}

void CFilterMiscPage::LoadControls() {
    m_text->setText(m_filters.m_matchText);
    m_exactMatch->setChecked(m_filters.m_exactMatch);
    m_foundOnly->setChecked(m_filters.m_foundOnly);
    m_notFoundOnly->setChecked(m_filters.m_notFoundOnly);
    m_activeOnly->setChecked(m_filters.m_activeOnly);
    m_inactiveOnly->setChecked(m_filters.m_inactiveOnly);
    m_notesOnly->setChecked(m_filters.m_notesOnly);
}

void CFilterMiscPage::SaveControls() {
    // The text goes through SetMatchText rather than straight into the field, unlike the switches,
    // so LoadControls later shows whatever SetMatchText kept.
    m_filters.SetMatchText(m_text->text());
    m_filters.m_exactMatch = m_exactMatch->isChecked();
    m_filters.m_foundOnly = m_foundOnly->isChecked();
    m_filters.m_notFoundOnly = m_notFoundOnly->isChecked();
    m_filters.m_activeOnly = m_activeOnly->isChecked();
    m_filters.m_inactiveOnly = m_inactiveOnly->isChecked();
    m_filters.m_notesOnly = m_notesOnly->isChecked();
}
