/*
 * The Info page edits the name, waypoint, coordinates, found and bookmarked marks, category and
 * cache type of the record held by CRecEditor. OnInitPage fills the category list from the
 * database and the type list from the cache types option list, then selects the record's entries
 * by exact text. OnKillActive parses the coordinates first and refuses to leave the page when they
 * fail. Categories are names in the list and ids in the editor, converted through the database in
 * both directions.
 */
#include "ui/editors/CRecInfoPage.h"

#include "db/CCacheDb.h"
#include "editors/CRecEditor.h"
#include "settings/COptionList.h"
#include "ui/editors/EditorPageSupport.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "util/CUserInterface.h"
#include "util/Coordinates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>

CRecInfoPage::CRecInfoPage(CRecEditor& editor, QWidget* parent)
    : CPropertyPageEx(QStringLiteral("Info"), parent), m_editor(editor),
      m_name(new CMenuEdit(this)), m_wpt(new CMenuEdit(this)), m_coords(new CMenuEdit(this)),
      m_found(new QCheckBox(QStringLiteral("Found"), this)),
      m_bookmarked(new QCheckBox(QStringLiteral("Bookmarked"), this)),
      m_category(new QComboBox(this)), m_type(new QComboBox(this)) {
    auto* form = new QFormLayout(this);
    AddFormRow(*form, QStringLiteral("Name:"), m_name);
    AddFormRow(*form, QStringLiteral("Waypoint:"), m_wpt);
    AddFormRow(*form, QStringLiteral("Coords:"), m_coords);
    auto* marks = new QHBoxLayout;
    marks->addWidget(m_found);
    marks->addWidget(m_bookmarked);
    marks->addStretch(1);
    form->addRow(marks);
    AddFormRow(*form, QStringLiteral("Category:"), m_category);
    AddFormRow(*form, QStringLiteral("Type:"), m_type);

    for (CMenuEdit* edit : {m_name, m_wpt, m_coords})
        TouchOnChange(editor, edit);
    TouchOnChange(editor, m_found);
    TouchOnChange(editor, m_bookmarked);
    TouchOnChange(editor, m_category);
    TouchOnChange(editor, m_type);
}

void CRecInfoPage::OnInitPage() {
    QStringList categories;
    m_editor.Db().GetCategoryNames(categories, false);
    FillSortedList(*m_category, categories);
    QStringList types;
    COptionList::CacheTypes().GetItems(types);
    FillSortedList(*m_type, types);

    m_name->setText(m_editor.m_name);
    m_wpt->setText(m_editor.m_wpt);
    // The coordinates are shown as text that the editor produces; OnKillActive parses that text
    // back with SetCoordinateText.
    m_coords->setText(m_editor.CoordinateText());
    m_found->setChecked(m_editor.m_found);
    m_bookmarked->setChecked(m_editor.m_bookmarked);
    // The editor holds a category id while the list holds names, so the id is turned into its
    // name. If that name is not in the list, nothing is selected.
    SelectExact(*m_category, m_editor.Db().CategoryNameOf(m_editor.m_cid));
    SelectExact(*m_type, m_editor.m_rtype);
}

bool CRecInfoPage::OnKillActive() {
    // The coordinates are checked before any other field is copied, so on failure none of the
    // other fields are written.
    if (!m_editor.SetCoordinateText(m_coords->text())) {
        ShowWarning(kInvalidCoordinatesMessage);
        m_coords->setFocus();
        m_coords->selectAll();
        // Returning false keeps the user on this page. The whole text is selected so that typing
        // replaces it.
        return false;
    }
    m_editor.m_name = m_name->text();
    m_editor.m_wpt = m_wpt->text();
    m_editor.m_found = m_found->isChecked();
    m_editor.m_bookmarked = m_bookmarked->isChecked();
    // A category that no longer exists (or none chosen) files the record as Unfiled.
    m_editor.m_cid = m_editor.Db().CategoryIdOf(m_category->currentText());
    // With no type selected, the index is -1 and the record keeps its old type instead of taking
    // the empty text.
    if (m_type->currentIndex() >= 0)
        m_editor.m_rtype = m_type->currentText();
    return true;
}
