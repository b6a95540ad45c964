/*
 * Builds the Info page, with two option lists for type and container and two Min/Max groups for
 * difficulty and terrain, and moves their values between the controls and the working copy of the
 * filters that the pages share. OnInitPage fills the lists before it calls LoadControls, because
 * LoadControls picks each list's index from that list's current entries. SaveControls stores the
 * list texts and the bound texts as they stand.
 */
#include "ui/list/CFilterInfoPage.h"

#include "list/CFilterSettings.h"
#include "settings/COptionList.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A group "Difficulty" or "Terrain" with its "Min:" and "Max:" fields; the fields' accessible
// names say which range they bound.
QGroupBox* RangeGroup(QWidget* page, const QString& title, CMenuEdit* min, CMenuEdit* max) {
    auto* group = new QGroupBox(title, page);
    auto* form = new QFormLayout(group);
    // Each bound field takes at most kMaxBoundLength characters and is made as wide as that many
    // digits plus three, plus 12 pixels. For example, with a bound length of 4 and a 7-pixel
    // digit, the width is 7 × 7 + 12 = 61 pixels.
    for (CMenuEdit* edit : {min, max}) {
        edit->setMaxLength(CFilterSettings::kMaxBoundLength);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) *
                                  (CFilterSettings::kMaxBoundLength + 3) +
                              12);
    }
    AddFormRow(*form, QStringLiteral("Min:"), min);
    AddFormRow(*form, QStringLiteral("Max:"), max);
    // Every group has rows called "Min:" and "Max:", so the accessible names add the group title,
    // as in "Min Difficulty".
    min->setAccessibleName(QStringLiteral("Min %1").arg(title));
    max->setAccessibleName(QStringLiteral("Max %1").arg(title));
    return group;
}

// Rebuilds a list from an option list's items plus one empty entry, so that any value can be
// chosen and SaveControls then stores an empty text.
void FillChoices(QComboBox& list, COptionList& options) {
    QStringList items;
    options.GetItems(items);
    items.prepend(QString()); // "any"; the empty text sorts first
    FillSortedList(list, items);
}

// Gives the list's texts in display order, so an index that ChoiceIndex finds among them is also
// the index to select in the combo box.
QStringList Entries(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

} // namespace

CFilterInfoPage::CFilterInfoPage(CFilterSettings& filters, QWidget* parent)
    : CFilterPage(QStringLiteral("Info"), filters, parent), m_type(new QComboBox(this)),
      m_container(new QComboBox(this)), m_minDiff(new CMenuEdit(this)),
      m_maxDiff(new CMenuEdit(this)), m_minTerr(new CMenuEdit(this)),
      m_maxTerr(new CMenuEdit(this)) {
    auto* page = new QVBoxLayout(this);
    auto* lists = new QFormLayout;
    AddFormRow(*lists, QStringLiteral("Type:"), m_type);
    AddFormRow(*lists, QStringLiteral("Container:"), m_container);
    page->addLayout(lists);

    auto* ranges = new QHBoxLayout;
    ranges->addWidget(RangeGroup(this, QStringLiteral("Difficulty"), m_minDiff, m_maxDiff));
    ranges->addWidget(RangeGroup(this, QStringLiteral("Terrain"), m_minTerr, m_maxTerr));
    page->addLayout(ranges);
    page->addStretch(1);
}

void CFilterInfoPage::OnInitPage() {
    FillChoices(*m_type, COptionList::CacheTypes());
    FillChoices(*m_container, COptionList::ContainerTypes());
    LoadControls();
}

void CFilterInfoPage::LoadControls() {
    // The lists must already be filled by OnInitPage; before that there are no entries in which to
    // find the stored choices.
    m_type->setCurrentIndex(CFilterSettings::ChoiceIndex(Entries(*m_type), m_filters.m_filterType));
    m_container->setCurrentIndex(
        CFilterSettings::ChoiceIndex(Entries(*m_container), m_filters.m_filterContainer));
    m_minDiff->setText(m_filters.m_minDiff);
    m_maxDiff->setText(m_filters.m_maxDiff);
    m_minTerr->setText(m_filters.m_minTerr);
    m_maxTerr->setText(m_filters.m_maxTerr);
}

void CFilterInfoPage::SaveControls() {
    // The current text of each list is stored, so choosing the empty entry stores an empty filter.
    m_filters.m_filterType = m_type->currentText();
    m_filters.m_filterContainer = m_container->currentText();
    m_filters.m_minDiff = m_minDiff->text();
    m_filters.m_maxDiff = m_maxDiff->text();
    m_filters.m_minTerr = m_minTerr->text();
    m_filters.m_maxTerr = m_maxTerr->text();
}
