#pragma once

#include "list/CFilterSettings.h"
#include "ui/framework/CPropertySheetEx.h"

class CFilterBearingPage;
class CFilterInfoPage;
class CFilterMiscPage;
class QPushButton;

// "Edit List Filters": the list filters on the pages Distance, Info and Misc, with "Reset" in the
// command bar. The sheet works on a copy of the filter settings; only OK writes them back (and
// saves the settings). It reopens on the page last shown.
class CFilterEditDlg : public CPropertySheetEx {
    Q_OBJECT
public:
    static const QString kHelpTopic;
    // The name under which the sheet remembers its last page.
    static const QString kLastPageKey;
    // The command of the "Reset" button.
    static constexpr int kResetCommand = 1;

    explicit CFilterEditDlg(QWidget* parent = nullptr);
    ~CFilterEditDlg() override;

    // Takes the current filters, runs the sheet and, on OK, writes the filters back into the
    // settings and saves them: true. Cancel changes nothing: false.
    bool Run();

    // The working copy the pages show and change.
    CFilterSettings& Filters() { return m_filters; }
    CFilterBearingPage* BearingPage() const { return m_bearing; }
    CFilterInfoPage* InfoPage() const { return m_info; }
    CFilterMiscPage* MiscPage() const { return m_misc; }
    QPushButton* ResetButton() const { return m_reset; }

protected:
    // "Reset": the working copy takes the defaults and the active page shows them at once; the
    // other pages show them when they are next shown.
    void OnCommand(int command) override;

private:
    CFilterSettings m_filters;
    CFilterBearingPage* m_bearing;
    CFilterInfoPage* m_info;
    CFilterMiscPage* m_misc;
    QPushButton* m_reset;
};
