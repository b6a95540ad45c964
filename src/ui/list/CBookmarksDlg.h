#pragma once

#include "ui/framework/CNameListDlg.h"

// "Bookmarks": the names of the bookmarked records with "Go To", "Move" and "Export", each of
// which closes the dialog; the caller acts on the button and the selected entry.
class CBookmarksDlg : public CNameListDlg {
    Q_OBJECT
public:
    enum Result { kClosed = 0, kGoTo = 2, kMove = 3, kExport = 4 };

    // `names` in the order of the bookmark list; `canExport` enables "Export".
    CBookmarksDlg(const QStringList& names, bool canExport, QWidget* parent = nullptr);

protected:
    void UpdateButtons() override;

private:
    bool m_canExport;
};
