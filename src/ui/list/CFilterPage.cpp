/*
 * Entering a page loads its controls from the working copy, leaving it saves them, and neither
 * refuses the page change.
 */
#include "ui/list/CFilterPage.h"

CFilterPage::CFilterPage(const QString& caption, CFilterSettings& filters, QWidget* parent)
    : CPropertyPageEx(caption, parent), m_filters(filters) {}

bool CFilterPage::OnSetActive() {
    LoadControls();
    return true;
}

bool CFilterPage::OnKillActive() {
    SaveControls();
    return true;
}
