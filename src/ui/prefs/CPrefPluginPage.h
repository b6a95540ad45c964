#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CPrefsDlg;
class QListWidget;
class QPushButton;

// The "Plugins" page of "Preferences": the configuration plug-ins, each run with "Config" (or a
// double click) to set itself up.
class CPrefPluginPage : public CPropertyPageEx {
    Q_OBJECT
public:
    explicit CPrefPluginPage(CPrefsDlg& sheet, QWidget* parent = nullptr);

    void OnInitPage() override;
    // "Config": runs the selected configuration plug-in.
    void OnConfig();

    QListWidget* List() const { return m_list; }
    QPushButton* ConfigButton() const { return m_config; }

private:
    void UpdateButtons();

    QListWidget* m_list;
    QPushButton* m_config;
};
